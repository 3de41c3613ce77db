// The fonts of dialogs and their base units: the "System" dialog font is a Japanese UI font
// found through fontconfig; a dialog unit is a quarter of the average character width and
// an eighth of the character height of the dialog's font.
#pragma once

#include "platform/win/win_types.h"

#include <QFont>
#include <QSize>

namespace user {

QFont systemDialogFont();
// The font a template names with DS_SETFONT; a face the machine lacks, or "System", is the
// system dialog font at that size.
QFont dialogFont(WORD pointSize, LPCSTR faceName);
// Average width of A–Z and a–z rounded as Windows rounds it, and the full character height.
QSize baseUnitsOf(const QFont& font);

}  // namespace user
