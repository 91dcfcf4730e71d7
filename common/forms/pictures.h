#pragma once
#include <QIcon>
#include <QPixmap>

// The pictures both main windows show: the link off line and on line, the
// "done" tick, and the fixed picture at the right of the toolbar; and the
// programs' window icon, the wristband of that picture.
QPixmap OfflinePicture();
QPixmap OnlinePicture();
QPixmap DonePicture();
QPixmap ToolbarPicture(int width, int height);
QIcon ProgramIcon();
