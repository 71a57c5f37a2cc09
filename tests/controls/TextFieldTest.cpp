#include "controls/WindowControls.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "QStringPrinter.h"

// A field with a length limit keeps whole characters: a character outside
// the basic plane that the limit would cut in half is left out, whether the
// text is set or pasted, and the owner hears of the kept text once.
TEST(TextFieldTest, TheLengthLimitNeverCutsACharacterInHalf)
{
    TextField field;
    field.setMaxLength(5);
    QSignalSpy changes(&field, &TextField::TextChange);
    const QString smile = QString::fromUcs4(U"\U0001F600");

    field.setText(QStringLiteral("abcd") + smile + QStringLiteral("e"));
    EXPECT_EQ(field.text(), QStringLiteral("abcd"));
    EXPECT_TRUE(QStringView(field.text()).isValidUtf16());
    EXPECT_EQ(changes.count(), 1);

    field.setText(QStringLiteral("abc") + smile);
    EXPECT_EQ(field.text(), QStringLiteral("abc") + smile);

    // Typed into the middle of a full-but-one field.
    field.setText(QStringLiteral("ab"));
    field.setCursorPosition(1);
    field.insert(QStringLiteral("xy") + smile);
    EXPECT_EQ(field.text(), QStringLiteral("axyb"));
    EXPECT_TRUE(QStringView(field.text()).isValidUtf16());
}

// A combo box is editable from the start without setEditable(): it types,
// tells its owner of each change, and its drop-down list, built when it
// first drops down, is the one a box made editable by setEditable() shows
// (its delegate, its scroll bar), in the styles a desktop may give.
TEST(TextFieldTest, AComboBoxTypesAndDropsTheListSetEditableWouldMake)
{
    // A style whose drop-down list is a pop-up menu even for an editable
    // box, as some desktops' are.
    class PopupStyle : public QProxyStyle
    {
    public:
        PopupStyle() : QProxyStyle(QStringLiteral("fusion")) {}
        int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                      QStyleHintReturn *returned) const override
        {
            return hint == SH_ComboBox_Popup ? 1 : QProxyStyle::styleHint(hint, option, widget, returned);
        }
    };
    for (const char *styleName : {"fusion", "windows", "pop-up"}) {
        SCOPED_TRACE(styleName);
        std::unique_ptr<QStyle> style(qstrcmp(styleName, "pop-up") == 0
                                          ? new PopupStyle
                                          : QStyleFactory::create(QString::fromLatin1(styleName)));
        ASSERT_TRUE(style);
        QWidget window;
        window.setStyle(style.get());
        auto *box = new ComboBox(&window);
        auto *plain = new QComboBox(&window);
        plain->setEditable(true);
        for (QComboBox *b : {static_cast<QComboBox *>(box), plain}) {
            b->setStyle(style.get());
            for (int i = 0; i < 40; ++i)
                b->addItem(QStringLiteral("Catégorie %1").arg(i));
        }
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        ASSERT_TRUE(box->isEditable() && box->lineEdit());
        box->setText(QString());
        QSignalSpy changes(box, &ComboBox::TextChanged);
        box->lineEdit()->setFocus();
        QTest::keyClicks(box->lineEdit(), QStringLiteral("Loyer"));
        EXPECT_EQ(box->Text(), QStringLiteral("Loyer"));
        EXPECT_EQ(changes.count(), 5);

        box->showPopup();
        plain->showPopup();
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->view()->isVisible(); }));
        EXPECT_EQ(box->view()->verticalScrollBarPolicy(), plain->view()->verticalScrollBarPolicy());
        EXPECT_STREQ(box->itemDelegate()->metaObject()->className(), plain->itemDelegate()->metaObject()->className());
        box->hidePopup();
        plain->hidePopup();
    }
}
