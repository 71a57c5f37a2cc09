#pragma once
// The main window's settings: "Configurations.plist" read at start-up into
// the window's state and controls, with the steps that depend on it, written
// back on close, and the database file to open settled. The window makes it
// before its controls and links it to the controls and steps it drives
// (Links).

#include "controls/PopupRow.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>


class QMainWindow;
struct Settings;
struct WindowState;

class SettingsPart : public QObject
{
    Q_OBJECT
public:
    // What the part reads of the rest of the window and asks of it, each
    // answered by the part that owns it. The controls are null before they
    // are made.
    struct Links
    {
        // The window: its frame, maximised or not, and its central area.
        QMainWindow *window = nullptr;
        // Where the separator between the left column and the pages stands.
        std::function<int()> separatorLeft;
        // The document list's view (0 list, 1 table, 2 grid), read and shown
        // (the table and the grid at the height of their sliders).
        std::function<int()> listView;
        std::function<void(int mode)> showListView;
        // The list page's size sliders: the size of a view's rows (1 the
        // table's row height, 2 the grid's tile size), the sliders set to
        // stored sizes, and only the slider of the view shown.
        std::function<int(int view)> viewSize;
        std::function<void(int rowHeight, int tileSize)> setViewSizes;
        std::function<void(int view)> showSizeSlider;
        // The entry page's text analysis switch, and that switch set.
        std::function<bool()> dataAnalysis;
        std::function<void(bool on)> setDataAnalysis;
        // The entry page's currency rows, those rows set, and the rows closed
        // by the one that opens the currency preferences, the first chosen:
        // its text (none without rows).
        std::function<QList<PopupRow>()> currencyRows;
        std::function<void(const QList<PopupRow> &rows)> setCurrencyRows;
        std::function<std::optional<QString>()> finishCurrencyRows;
        // The search field searches the documents' texts too, or not.
        std::function<void(bool all)> setSearchAll;
        // The date picker's first day of the week.
        std::function<void(int day)> setFirstDayOfWeek;
        // The preview pane placed at a top with a height.
        std::function<void(int top, int height)> placePreview;
        // The source list's top edge, and its height, which the preview
        // pane's height shortens.
        std::function<int()> sourceListTop;
        std::function<void(int height)> setSourceListHeight;
        // Puts the separator at a stored position.
        std::function<void(int left)> setSeparator;
        // The settings' pane values given to the preview pane, and the
        // layout's largest pane height to its title-bar drag.
        std::function<void()> applyPreviewSettings;
        std::function<void()> syncPreview;
        // Marks the switch of a view of the document list.
        std::function<void(int view)> selectView;
        // The missing-folder dialog of start-up; true when the user chose
        // to quit.
        std::function<bool()> folderMissing;
        // The frame memo from the window's frame, and the window's frame
        // from the memo.
        std::function<void()> readFrame;
        std::function<void()> resizeToMemo;
    };

    SettingsPart(WindowState &state, Links links, QObject *parent = nullptr);

    // Reads "Configurations.plist" at start-up and applies it; writes it on
    // close. Answers false when the file could not be written (the user has
    // been told through SettingsErrorHook; closing goes on).
    void SubConfigRead();
    bool SubConfigWrite();
    // Boolean <-> text converter of the settings ("true"/"false"; "1" or any
    // case of "true" gives true; any other kind gives an invalid value).
    static QVariant Check(const QVariant &value);
    // Replaces LastOpenDB by another database file of the database folder
    // when the remembered file is missing there.
    void SubCheckLastOpenDB(const QString &name);
    // The settings as one value, from and into the window's state and
    // controls.
    Settings SettingsSnapshot() const;
    void SettingsApply(const Settings &settings);

    // Called in place of the missing-folder dialog when a configured
    // database folder is missing at start-up; gets the missing path and may
    // change the database folder. Tests set it.
    std::function<void(const QString &missingPath)> SettingsDBpathErrorHook;
    // Reports a settings file that could not be written, or read back whole
    // (message, explanation). Unset: the error dialog.
    std::function<void(const QString &message, const QString &explanation)> SettingsErrorHook;

private:
    void report(const QString &message, const QString &explanation) const;
    void tellMissingArchive(const QString &path, const QString &other) const;

    WindowState &m_state;
    Links m_links;
};
