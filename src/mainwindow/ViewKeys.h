#pragma once
// The two keys that take the document view page back to the list page,
// Escape and Space, as the page's own key events report them. The page asks
// once per tick of its key timer whether one of them is down, or was
// pressed since the previous tick (a press and release between two ticks
// still counts); each tick then forgets the presses already released.

class ViewKeys
{
public:
    // Whether the key is one of the two (Qt key codes).
    static bool watched(int key);

    // A press of a watched key inside the page; other keys are ignored.
    void press(int key);
    // A release anywhere in the window: the key is up again.
    void release(int key);
    // Every key up and nothing remembered (the window lost the keyboard).
    void clear();

    // True when Escape or Space is down, or was pressed since the last tick.
    bool leaveAsked() const;
    // The end of a tick: presses already released are forgotten.
    void tickDone();

private:
    bool m_down[2] = {false, false};
    bool m_pressed[2] = {false, false};
};
