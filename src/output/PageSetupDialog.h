#pragma once
// The page-setup dialog of the print window: the print queue (among those
// the print system has), paper, orientation and scale. It opens on the
// default printer's defaults, never on the saved setup.

#include "output/PrintSetup.h"
#include "output/PrintTexts.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QDialogButtonBox;
class QRadioButton;
class QSpinBox;

class PageSetupDialog : public QDialog, public WinPrintTexts
{
    Q_OBJECT
public:
    // queues: the print queues to offer (unset: those the print system
    // knows whose names it can be given back).
    explicit PageSetupDialog(const QStringList &queues = availableQueues(), QWidget *parent = nullptr);

    // The setup as chosen: scaling as a factor ("1" for 100 %).
    PrintSetup::PageSetup setup() const;

    static QStringList availableQueues();
    // The paper names offered (code names the print system knows).
    static QStringList paperNames();

    QComboBox *PopupPrinter = nullptr;
    QComboBox *PopupPaper = nullptr;
    QRadioButton *RadioPortrait = nullptr;
    QRadioButton *RadioLandscape = nullptr;
    QSpinBox *FieldScale = nullptr;
    QDialogButtonBox *Buttons = nullptr;
};
