#pragma once

class QApplication;

// One look on every machine: the Fusion style, a fixed palette and fonts
// from Debian's packages (DejaVu Sans for the interface texts), so that
// screenshots do not depend on the desktop's theme.
void ApplyEditorLook(QApplication& app);
