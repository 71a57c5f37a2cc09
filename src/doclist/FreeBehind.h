#pragma once
// Frees a large structure (the rows of a long list, the texts kept for it)
// on a task of the program's pool (Behind::run), so that the window does not
// wait for it. The task starts once the event loop turns: what replaces the
// structure (the first rows of the next list) is made and painted first.
// Freed at the same time, the task's frees and the window's new allocations
// contend for the allocator's lock and each slows the other down. A list
// made whole at once, without the event loop turning, starts the frees
// first (freeBehindNow): it is made in the memory they give back. Without an
// application object the task starts at once.

#include <memory>
#include <utility>

void freeBehindLater(std::shared_ptr<void> data);

// Starts on the pool whatever waits for the event loop to turn.
void freeBehindNow();

// Gives the free pages of the heaps back to the system, on the pool: a
// long list read on several threads leaves tens of megabytes free in their
// heaps, which the process would otherwise keep. It holds the allocator's
// locks for a few milliseconds: ask for it once the list is at rest.
void giveBackFreeMemory();

// Waits at most ms for the frees started so far (and the memory given back)
// to end; true when they have. For measuring and tests, which look once
// the memory is free: the window never waits here.
bool freesDone(int ms);

template <typename T>
void freeBehind(std::shared_ptr<T> data)
{
    freeBehindLater(std::shared_ptr<void>(std::move(data)));
}
