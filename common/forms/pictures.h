#pragma once
#include <QPixmap>

// The pictures both main windows show: the link off line and on line, the
// "done" tick, and the fixed picture at the right of the toolbar.
QPixmap OfflinePicture();
QPixmap OnlinePicture();
QPixmap DonePicture();
QPixmap ToolbarPicture(int width, int height);
