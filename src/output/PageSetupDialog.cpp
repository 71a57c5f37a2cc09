/*
 * Builds the page-setup form in the constructor and turns the chosen controls back into text
 * values in setup(). Nothing is read from or written to the setup file here: the caller runs the
 * dialog and asks for setup() afterwards. Queue names pass the same test that lpOptions applies
 * later, so a queue from availableQueues() is not refused there.
 */
#include "output/PageSetupDialog.h"

#include "texts/SharedTexts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSize>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

PageSetupDialog::PageSetupDialog(const QStringList &queues, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PageSetupDialog"));
    setWindowTitle(Cons_PageSetup());
    auto *form = new QFormLayout(this);

    PopupPrinter = new QComboBox(this);
    PopupPrinter->setObjectName(QStringLiteral("PopupPrinter"));
    PopupPrinter->addItems(queues);
    const QString preferred = QPrinterInfo::defaultPrinterName();
    // A default printer missing from the offered queues is passed over, and the first queue stays
    // selected.
    if (queues.contains(preferred))
        PopupPrinter->setCurrentText(preferred);
    form->addRow(Cons_Printer(), PopupPrinter);
    if (queues.isEmpty())
        form->addRow(QString(), new QLabel(Cons_NoQueues(), this));

    PopupPaper = new QComboBox(this);
    PopupPaper->setObjectName(QStringLiteral("PopupPaper"));
    PopupPaper->addItems(paperNames());
    const QString defaultPaper = QPrinterInfo::defaultPrinter().defaultPageSize().key();
    // Without a default printer, or with a default paper outside the list, the key finds no match
    // and A4 is chosen.
    PopupPaper->setCurrentText(paperNames().contains(defaultPaper) ? defaultPaper : QStringLiteral("A4"));
    form->addRow(Cons_Paper(), PopupPaper);

    auto *orientation = new QHBoxLayout;
    RadioPortrait = new QRadioButton(Cons_Portrait(), this);
    RadioPortrait->setObjectName(QStringLiteral("RadioPortrait"));
    RadioLandscape = new QRadioButton(Cons_Landscape(), this);
    RadioLandscape->setObjectName(QStringLiteral("RadioLandscape"));
    // The two buttons share the dialog as parent and so exclude each other; with one checked from
    // the start, setup() need only ask for landscape.
    RadioPortrait->setChecked(true);
    orientation->addWidget(RadioPortrait);
    orientation->addWidget(RadioLandscape);
    form->addRow(Cons_Orientation(), orientation);

    FieldScale = new QSpinBox(this);
    FieldScale->setObjectName(QStringLiteral("FieldScale"));
    FieldScale->setRange(10, 400);
    FieldScale->setValue(100);
    FieldScale->setSuffix(QStringLiteral(" %"));
    form->addRow(Cons_Scale(), FieldScale);

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Cancel)->setText(Languages::Cons_Cancel());
    // With no queue the setup would carry an empty printer name, so only Cancel is left to choose.
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(!queues.isEmpty());
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(Buttons);
}

PrintSetup::PageSetup PageSetupDialog::setup() const
{
    PrintSetup::PageSetup s;
    s.printer = PopupPrinter->currentText();
    s.orientation = RadioLandscape->isChecked() ? QStringLiteral("2") : QStringLiteral("1");
    // 100 gives "1", which lpOptions takes as no scaling at all; 75 gives "0.75". The number is
    // written with a point in every locale, as lpOptions reads it.
    s.scaling = QString::number(FieldScale->value() / 100.0);
    s.paper = PopupPaper->currentText();
    return s;
}

QStringList PageSetupDialog::availableQueues()
{
    QStringList queues;
    for (const QString &name : QPrinterInfo::availablePrinterNames()) {
        if (PrintSetup::isQueueName(name))
            queues.append(name);
    }
    return queues;
}

QStringList PageSetupDialog::paperNames()
{
    QStringList names;
    // The keys serve both as entries shown and as the media value of the print command, so they
    // must stay untranslated.
    for (QPageSize::PageSizeId id : {QPageSize::A4, QPageSize::A3, QPageSize::A5, QPageSize::B5, QPageSize::Letter,
                                     QPageSize::Legal, QPageSize::Executive, QPageSize::Tabloid})
        names.append(QPageSize::key(id));
    return names;
}
