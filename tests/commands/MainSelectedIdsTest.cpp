// The documents every command works on: the IDs of the rows selected in the
// document list, in list order, without rows that name no document.

#include "MainCommandsFixture.h"

TEST_F(MainCommandsTest, SelectedIdsFollowTheListAndLeaveOutRowsThatNameNoDocument)
{
    const QList<qint64> docs = open(QStringLiteral("Selected"), {{}, {}, {}});
    ASSERT_EQ(docs.size(), 3);

    EXPECT_EQ(main->commands()->SubSelectedIDs(), QList<qint64>());
    // Several rows: in the list's order (by ID here), not the order chosen.
    select({docs[2], docs[0]});
    EXPECT_EQ(main->commands()->SubSelectedIDs(), QList<qint64>({docs[0], docs[2]}));
    // One row: read directly.
    select({docs[1]});
    EXPECT_EQ(main->commands()->SubSelectedIDs(), QList<qint64>({docs[1]}));

    // A row whose key is no document ID names nothing, alone or with others.
    markList();
    const int marker = main->listPage()->KtListItems->LastIndex();
    main->listPage()->KtListItems->Items.DeselectAll();
    main->listPage()->KtListItems->Selected(marker, true);
    EXPECT_EQ(main->commands()->SubSelectedIDs(), QList<qint64>());
    main->listPage()->KtListItems->Selected(rowOf(docs[1]), true);
    EXPECT_EQ(main->commands()->SubSelectedIDs(), QList<qint64>({docs[1]}));
}
