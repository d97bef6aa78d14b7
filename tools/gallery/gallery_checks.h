#pragma once

#include <QStringList>

class QWidget;

// Finds text that does not fit: a label or button whose text needs more room than it has, or a visible
// widget that reaches outside the window. Returns one line per finding.
QStringList findClippedText(QWidget *window);
