#pragma once
// A test with a fresh, empty archive made the way the program makes one,
// open in `db`, inside the test's temporary home.

#include "TempHome.h"

#include "platform/Database.h"
#include "store/ArchiveFiles.h"

class FreshArchiveTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(ArchiveFiles::createFile(db, home.path(), QStringLiteral("Fresh"), nullptr),
                  ArchiveFiles::CreateStatus::Created);
    }
    Database db;
};
