// Qt's input events in the terms the windows' handlers take them: the
// mouse button and the Shift state as numbers, and whether a change of
// focus is the operator moving between fields or another window coming and
// going.
#pragma once

#include <Qt>

class QLineEdit;

namespace obx {

// Button: 1 left, 2 right, 4 middle, 0 any other.
int PulsanteDi(Qt::MouseButton b);
// Shift state: bit 1 Shift, 2 Ctrl, 4 Alt.
int ShiftDi(Qt::KeyboardModifiers m);
// A focus change that comes from another window (a message box, a dialog,
// the operator switching windows), not from the operator moving between
// fields.
bool DaAltraFinestra(Qt::FocusReason r);

// Selects the whole text of a field that has just been given a value the
// window proposes, so that what the operator types replaces it, however
// the field took the focus (motivo, the reason of its focus-in).  Reached
// by a click, the field would lose the selection to the press that gave it
// the focus: that press only enters the field; the next one places the
// cursor as usual.
void SelezionaProposta(QLineEdit* campo, Qt::FocusReason motivo);

}  // namespace obx
