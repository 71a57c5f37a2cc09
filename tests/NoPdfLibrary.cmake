# Fails when the program's libraries (LINKS: each library's name followed by
# what it links) name a PDF library.
if(LINKS MATCHES "Pdf")
  message(FATAL_ERROR "The program links a PDF library; PDFs are read by the PDF worker alone:\n${LINKS}")
endif()
message(STATUS "No PDF library in: ${LINKS}")
