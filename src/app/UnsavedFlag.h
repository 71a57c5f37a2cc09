#pragma once
// Whether the entry form holds changes that are not stored yet. The window's
// state holds the one flag; every part that changes it goes through set(),
// and whoever follows it listens to changed(), which comes only when the
// value really turns.

#include <QObject>

class UnsavedFlag : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    bool isSet() const { return m_set; }
    void set(bool unsaved);

signals:
    void changed(bool unsaved);

private:
    bool m_set = false;
};
