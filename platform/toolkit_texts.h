// SPDX-License-Identifier: MIT
// The toolkit's own texts (folder chooser, standard buttons, context menus) in Japanese.
#pragma once

namespace kroui::platform {

// Installs the toolkit's Japanese translation into the running application, for good: the
// player meets it in every dialog the toolkit draws. Quietly does nothing where the translation
// is not installed; the texts then stay the toolkit's English.
void InstallJapaneseToolkitTexts();

} // namespace kroui::platform
