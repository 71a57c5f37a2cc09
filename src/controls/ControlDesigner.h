#pragma once
// How a part makes its controls of the window's design. The window walks its
// design table in the designed order and, for each row, calls the maker that
// the row's owner gave for that name; the maker makes its control, hands it
// to designed() (which names it, sets it under its designed parent at its
// place with its anchors, tab index and enabled state), then gives it its
// texts, design values and handlers. A part keeps the controls it made to
// itself and tells the other parts what they need through calls and signals.

#include <QHash>
#include <QString>

#include <functional>

class QObject;

class ControlDesigner
{
public:
    // The makers of a part's controls by their designed names.
    using Makers = QHash<QString, std::function<void()>>;

    template <class T>
    T *designed(T *made)
    {
        designControl(made);
        return made;
    }

protected:
    ~ControlDesigner() = default;
    // Registers made as the control of the row being built.
    virtual void designControl(QObject *made) = 0;
};
