#pragma once
// A StoreUi that remembers what it was asked, and answers questions with a
// set answer: the window's stand-in for headless tests of the store.

#include "store/StoreUi.h"

#include <QStringList>

class RecordingStoreUi : public StoreUi
{
public:
    void error(const QString &message, const QString &explanation) override
    {
        errors << message + QLatin1Char('\n') + explanation;
    }
    void info(const QString &message, const QString &explanation) override
    {
        infos << message + QLatin1Char('\n') + explanation;
    }
    bool askYes(const QString &message, const QString &explanation) override
    {
        questions << message + QLatin1Char('\n') + explanation;
        return answerYes;
    }
    void showUpgradeWait() override { ++waitShown; }
    void closeUpgradeWait() override { ++waitClosed; }

    QStringList errors;
    QStringList infos;
    QStringList questions;
    bool answerYes = true;
    int waitShown = 0;
    int waitClosed = 0;
};
