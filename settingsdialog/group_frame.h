// SPDX-License-Identifier: MIT
// Group boxes drawn as the dialogs were designed: the caption sits on the frame's top line, and
// the controls placed 20 pixels down sit inside the frame rather than crowding its top edge.
#pragma once

class QGroupBox;

namespace kroui {

// Gives `group` a frame style of its own, owned by the group; returns `group`.
QGroupBox* CaptionOnFrame(QGroupBox* group);

} // namespace kroui
