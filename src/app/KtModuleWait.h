#pragma once
// The modal wait for work behind the window (its body is with the module's
// other modal waits, in KtModule.cpp).

#include <QFuture>

namespace KtModule {

// Waits, as a modal window does, until work behind the window has ended:
// the application's events go on meanwhile (a shown wait window paints and
// turns), user input waits. Only for a wait window the user looks at.
void KtWaitFor(const QFuture<void> &work);

} // namespace KtModule
