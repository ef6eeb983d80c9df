#pragma once

class QScrollArea;
class QWidget;

// Puts panel, already in its window's layout, into a scroll area in its place: a form taller than
// the smallest screen scrolls its fields instead of running off the screen. The scroll area is
// as wide as the panel needs, so only the height scrolls. Call it once the panel is filled.
QScrollArea *scrollInPlace(QWidget *panel);
