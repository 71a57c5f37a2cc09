/*
 * Stores the new value before announcing it, so listeners read it.
 */
#include "app/UnsavedFlag.h"

void UnsavedFlag::set(bool unsaved)
{
    if (m_set == unsaved)
        return;
    m_set = unsaved;
    emit changed(unsaved);
}
