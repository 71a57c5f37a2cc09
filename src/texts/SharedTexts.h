/*
 * Gives callers the interface wording through one function per text, so a misspelled name fails to
 * compile instead of failing a lookup at run time. Each declaration goes with the VELLUMRY_TEXT
 * line of the same name in SharedTexts.cpp, and both files keep the same order and headings. The
 * key is built from that name, so renaming an accessor also means renaming its rows in lang/en.tsv
 * and lang/de.tsv. Some wordings hold markers such as $$ or ## in place of a value, and others
 * break off where a date, name or amount has to follow; translations need to keep both habits.
 */
#pragma once
// The built-in texts that several parts of the program show, one accessor
// per text: Languages::Cons_About() and so on, each with its key
// "Languages.Cons_About" (see texts/Languages.h for how texts are declared,
// and for the texts that live with the one folder that shows them).

#include <QString>

namespace Languages {

// Menu bar captions
QString Cons_About(const QString &language = QString());
// Cons_RestoreError1 quotes this command as 'Backup', so a change of wording here has to be
// carried over to that message.
QString Cons_Backup(const QString &language = QString());
QString Cons_Close(const QString &language = QString());
QString Cons_Copy(const QString &language = QString());
QString Cons_Cut(const QString &language = QString());
// Caption of the menu, "Édition". The command that modifies something is Cons_Edit, "Modifier";
// the two are not interchangeable.
QString Cons_EditM(const QString &language = QString());
QString Cons_Help(const QString &language = QString());
// The entry that names the user guide, as opposed to Cons_Help, which is just "Aide".
QString Cons_HelpItem(const QString &language = QString());
QString Cons_Preferences(const QString &language = QString());
QString Cons_PrintHTML(const QString &language = QString());
QString Cons_Quit(const QString &language = QString());
QString Cons_ResetMSG(const QString &language = QString());
QString Cons_Restore(const QString &language = QString());
QString Cons_Sync(const QString &language = QString());
QString Cons_WebSite(const QString &language = QString());
QString Cons_WindowDock(const QString &language = QString());
QString Cons_WindowFullScreenOn(const QString &language = QString());
QString Cons_WindowM(const QString &language = QString());
QString Cons_WindowZoom(const QString &language = QString());

// Answers and common commands
QString Cons_Yes(const QString &language = QString());
// The key takes the name letter for letter, so the capitals in NO belong to the rows in the
// language files too.
QString Cons_NO(const QString &language = QString());
QString Cons_Cancel(const QString &language = QString());
QString Cons_Display(const QString &language = QString());
QString Cons_Delete(const QString &language = QString());

// Database messages
QString Cons_Error(const QString &language = QString());

// Main window toolbar
QString Cons_Action(const QString &language = QString());
QString Cons_Presentation(const QString &language = QString());
QString Cons_Share(const QString &language = QString());
QString Cons_Search(const QString &language = QString());
QString Cons_IconAndText(const QString &language = QString());
QString Cons_IconOnly(const QString &language = QString());
QString Cons_RenameDB(const QString &language = QString());
// The French wording speaks of the file manager in general and names no particular program, unlike
// the accessor.
QString Cons_ShowInFinder(const QString &language = QString());

// Status line, page counter, search menu and currency totals
QString Cons_Page(const QString &language = QString());
// Singular form: $$ stands for the number of entries. The wording stops after "pour un total de",
// so the amount has to come right behind it.
QString Cons_Selected(const QString &language = QString());
// Plural form of Cons_Selected. With 3 in place of $$ it reads "Sélectionné 3 entrées pour un
// total de", again with the amount still to follow.
QString Cons_Selecteds(const QString &language = QString());
QString Cons_PressESC(const QString &language = QString());
QString Cons_SearchAll(const QString &language = QString());
QString Cons_SearchMetaData(const QString &language = QString());
QString Cons_SearchAlsoFindIn(const QString &language = QString());
// The currency is part of the wording and there is no marker for it, so this text fits totals in
// USD only.
QString Cons_TotalUSD(const QString &language = QString());
QString Cons_CurrenciesValue(const QString &language = QString());

// Entry page
QString Cons_AddInvoice(const QString &language = QString());
QString Cons_AddScanFile(const QString &language = QString());
QString Cons_IsWarranty(const QString &language = QString());
QString Cons_OpenScan(const QString &language = QString());
QString Cons_Save(const QString &language = QString());
QString Cons_SaveInfo(const QString &language = QString());
QString Cons_Type(const QString &language = QString());
// The wording is just "Durée" and does not mention a warranty, so it depends on its place on the
// page to be understood.
QString Cons_WarrantyTime(const QString &language = QString());
QString Cons_SaveNoFile(const QString &language = QString());
QString Cons_ShowScanPath(const QString &language = QString());

// Field captions, categories and tags
QString Cons_Category(const QString &language = QString());
QString Cons_Date(const QString &language = QString());
QString Cons_Reference(const QString &language = QString());
QString Cons_Tags(const QString &language = QString());
QString Cons_DelCategory(const QString &language = QString());
QString Cons_RenameField(const QString &language = QString());

// Language code
QString Cons_Lang(const QString &language = QString());

// Source-list rows and date filters
QString Cons_Database(const QString &language = QString());
QString Cons_AllData(const QString &language = QString());
QString Cons_Categories(const QString &language = QString());
// Plural, "Garanties", for the row that groups them; Cons_IsWarranty is the singular "Garantie" of
// the entry page.
QString Cons_IsWarranties(const QString &language = QString());
QString Cons_IsInWarranty(const QString &language = QString());
// Counterpart of Cons_IsInWarranty: "Fin de la garantie" against "Encore sous garantie".
// Cons_WarrantyEnd reads almost the same but is a separate text with its own key.
QString Cons_IsNoWarranty(const QString &language = QString());
QString Cons_Contracts(const QString &language = QString());
QString Cons_Trash(const QString &language = QString());
QString Cons_TimeLimit(const QString &language = QString());
QString Cons_AllTime(const QString &language = QString());
// The current year, whereas Cons_OnlyYear says "Toute l'année", the whole of a year.
QString Cons_ActualYear(const QString &language = QString());
QString Cons_OnlyYear(const QString &language = QString());
// The number 12 is written into the wording, so a filter with another span would need another
// text.
QString Cons_TwelveMonth(const QString &language = QString());
QString Cons_LastMonth(const QString &language = QString());
// The month in progress, not to be mixed up with Cons_LastMonth, "Dernier mois".
QString Cons_ActualMonth(const QString &language = QString());

// Contract states and document fields
QString Cons_Ongoing(const QString &language = QString());
// Breaks off after "jusqu'au", so a date must follow. Cons_Ongoing is the form that stands without
// one.
QString Cons_OngoingUntil(const QString &language = QString());
// Breaks off after "avant le" and needs the date by which the contract has to be cancelled.
QString Cons_ToCancel(const QString &language = QString());
QString Cons_Expired(const QString &language = QString());
QString Cons_WarrantyEnd(const QString &language = QString());
QString Cons_TypeDoc(const QString &language = QString());

// Source-list menus and the drag label
QString Cons_Rename(const QString &language = QString());
QString Cons_ColorChoice(const QString &language = QString());
QString Cons_Color(const QString &language = QString());
QString Cons_Grayscale(const QString &language = QString());
// Ends in "par", so it only makes sense as the heading of the criteria to choose from, or with one
// of them behind it.
QString Cons_CreateSubfolders(const QString &language = QString());
QString Cons_None(const QString &language = QString());
QString Cons_UseForTotal(const QString &language = QString());
QString Cons_AddFolder(const QString &language = QString());
QString Cons_DelFolder(const QString &language = QString());
QString Cons_NoDelFolder(const QString &language = QString());
QString Cons_DelTag(const QString &language = QString());
QString Cons_EmptyTrash(const QString &language = QString());
// Ends in "vers" and needs the name of the destination after it. Cons_MoveToTrash is the complete
// sentence for the trash, so the two are not joined.
QString Cons_MoveTo(const QString &language = QString());
QString Cons_ChangeCategorie(const QString &language = QString());
QString Cons_AddTag(const QString &language = QString());
QString Cons_MoveToTrash(const QString &language = QString());
// Only the opening of a question, without verb or question mark; the action has to be added by
// whoever shows it.
QString Cons_Confirm(const QString &language = QString());

// The book sheet and the book messages
QString Cons_AddFolderText(const QString &language = QString());
QString Cons_NewFolder(const QString &language = QString());
QString Cons_RenameFolder(const QString &language = QString());
QString Cons_Name(const QString &language = QString());
QString Cons_NameError(const QString &language = QString());
QString Cons_ConfirmDelFolder(const QString &language = QString());
// Says that the folder is empty and will be deleted at once, so it is true only for a folder
// without documents.
QString Cons_ConfirmDelFolderMsg(const QString &language = QString());
// The counterpart for a folder that still holds documents: it asks the user to move or delete them
// first.
QString Cons_NoDelFolderMsg(const QString &language = QString());

// Delete, trash, restore and merge questions
QString Cons_Caution(const QString &language = QString());
QString Cons_ConfirmDel(const QString &language = QString());
// For several records, with $$ standing for their number. Cons_ConfirmDel is the wording for a
// single record and has no marker.
QString Cons_ConfirmDelAll(const QString &language = QString());
QString Cons_ConfirmDelText(const QString &language = QString());
// Plural of Cons_ConfirmDelText, to go with the question for several records. Both promise a move
// to the trash, so neither suits a deletion from the trash itself.
QString Cons_ConfirmDelTextAll(const QString &language = QString());
QString Cons_ConfirmDelFromTrash(const QString &language = QString());
// Plural without a count: unlike Cons_ConfirmDelAll it has no $$ to replace.
QString Cons_ConfirmDelAllFromTrash(const QString &language = QString());
QString Cons_ConfirmDelTrash(const QString &language = QString());
// $$ stands for the number of selected records to be merged.
QString Cons_ConfirmGroup(const QString &language = QString());
// Tells the user that the documents join the first record of the selection, so the merge has to
// keep to that order for the text to be true.
QString Cons_ConfirmGroupText(const QString &language = QString());

// Document-list commands and menu-bar captions
QString Cons_RecoverTrash(const QString &language = QString());
QString Cons_DelFromTrash(const QString &language = QString());
QString Cons_CopyField(const QString &language = QString());
QString Cons_OpenInPreview(const QString &language = QString());
QString Cons_CopySelectedData(const QString &language = QString());
QString Cons_Print(const QString &language = QString());
// Ends in the single character …, while Cons_Backup and Cons_Sync end in three full stops.
// Cons_DragExportMsg refers to this command as [Exporter].
QString Cons_Export(const QString &language = QString());
// Ends in "dans", so the name of the destination follows.
QString Cons_CopyTo(const QString &language = QString());
QString Cons_CopyToOK(const QString &language = QString());
QString Cons_Group(const QString &language = QString());
// $$ stands for the column's caption: with "Montant" it becomes "Masquer la colonne Montant".
QString Cons_HideColumn(const QString &language = QString());
QString Cons_AddToDB(const QString &language = QString());

// Tag texts
QString Cons_ConfirmDelTAG(const QString &language = QString());
QString Cons_ConfirmDelTAGMsg(const QString &language = QString());
QString Cons_TagsSelection(const QString &language = QString());
QString Cons_TagsSelInfo(const QString &language = QString());
QString Cons_Apply(const QString &language = QString());

// Entry form: title, field captions, units and menus
QString Cons_AddIn(const QString &language = QString());
QString Cons_Edit(const QString &language = QString());
QString Cons_Company(const QString &language = QString());
QString Cons_Amount(const QString &language = QString());
QString Cons_Contract(const QString &language = QString());
QString Cons_Detail(const QString &language = QString());
QString Cons_Month(const QString &language = QString());
// Lower case like Cons_Month, because the unit is read after a number, as in "2 ans".
QString Cons_Years(const QString &language = QString());
QString Cons_Undetermined(const QString &language = QString());
QString Cons_Paste(const QString &language = QString());
QString Cons_Other(const QString &language = QString());

// Filing questions
QString Cons_CancelAdd(const QString &language = QString());
QString Cons_CancelAddMsg(const QString &language = QString());
QString Cons_Duplicate(const QString &language = QString());
QString Cons_DuplicateInfo(const QString &language = QString());

// Page list, text extraction and file messages
QString Cons_Select(const QString &language = QString());
QString Cons_SelectAll(const QString &language = QString());
QString Cons_SelectNone(const QString &language = QString());
QString Cons_DeleteFile(const QString &language = QString());
QString Cons_RemoveFromList(const QString &language = QString());
QString Cons_ShowOCRdata(const QString &language = QString());
QString Cons_ReAnalyze(const QString &language = QString());
QString Cons_DataAnalysis(const QString &language = QString());
// Holds $$ four times and ## once. All four $$ stand for the same field name, so replacing just
// the first would leave three markers on screen.
QString Cons_DataAnalysisMsg(const QString &language = QString());
QString Cons_RemoveError(const QString &language = QString());
QString Cons_AccessError(const QString &language = QString());
// Has three markers: xxx is the subject of the sentence, $$ the folder between the quotation
// marks, and ## closes the text. The order of replacement matters: a folder name that itself
// contains ## would be altered if ## were replaced after $$.
QString Cons_AccessErrorMsg(const QString &language = QString());

// Preview pane and its data sheet
QString Cons_Preview(const QString &language = QString());
QString Cons_DocDetail(const QString &language = QString());
QString Cons_LastChange(const QString &language = QString());
QString Cons_Folder(const QString &language = QString());
QString Cons_File(const QString &language = QString());
QString Cons_NoFile(const QString &language = QString());
// Same French wording as Cons_Page, but under its own key, so other languages can tell the two
// apart.
QString Cons_Document(const QString &language = QString());
QString Cons_ShowDoc(const QString &language = QString());
QString Cons_ShowData(const QString &language = QString());
QString Cons_AutoResizing(const QString &language = QString());
QString Cons_ManualResizing(const QString &language = QString());
QString Cons_HidePreview(const QString &language = QString());
QString Cons_ShowPreview(const QString &language = QString());

// Sharing, mail, drag-out, the printed list and the status line
QString Cons_SendByMail(const QString &language = QString());
QString Cons_ShowZip(const QString &language = QString());
QString Cons_MailError(const QString &language = QString());
QString Cons_EmailSubject(const QString &language = QString());
QString Cons_DragExport(const QString &language = QString());
QString Cons_DragExportMsg(const QString &language = QString());
// Ends in a colon, with the criteria to follow.
QString Cons_PrintCriteria(const QString &language = QString());
// Ends in "le", with the date to follow.
QString Cons_PrintedOn(const QString &language = QString());
QString Cons_Found(const QString &language = QString());
// Plural of Cons_Found. The pair works like Cons_Selected and Cons_Selecteds: $$ is the count and
// the amount follows.
QString Cons_Founds(const QString &language = QString());

// Export
QString Cons_PersoExport(const QString &language = QString());

// Database files, copying and synchronisation
QString Cons_CreateNewDB(const QString &language = QString());
QString Cons_DefaultPath(const QString &language = QString());
QString Cons_VersError(const QString &language = QString());
QString Cons_Version(const QString &language = QString());
QString Cons_Size(const QString &language = QString());
QString Cons_TotalItems(const QString &language = QString());
QString Cons_Location(const QString &language = QString());
QString Cons_Documents(const QString &language = QString());
// Quotes the command 'Backup', so it has to stay in step with Cons_Backup.
QString Cons_RestoreError1(const QString &language = QString());

// Preferences
QString Cons_DoubleClick(const QString &language = QString());
QString Cons_ListHeader(const QString &language = QString());
QString Cons_ShowDBName(const QString &language = QString());
QString Cons_DateDisplay(const QString &language = QString());
QString Cons_Use4Digits(const QString &language = QString());
QString Cons_AddDocument(const QString &language = QString());
QString Cons_KeepEnteredData(const QString &language = QString());
QString Cons_UseSystemShare(const QString &language = QString());
QString Cons_DocIndex(const QString &language = QString());
QString Cons_DBIndexTitle(const QString &language = QString());
QString Cons_DBIndexOK(const QString &language = QString());

} // namespace Languages
