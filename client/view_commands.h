#pragma once

class QAction;

namespace ventolux {

class Talarmfrm;
class Twindx5;
class TWindrose;

// Menu commands of the main window that show and hide the auxiliary windows; each acts on the
// menu item it is given and the window named.

// "Alarme": inverts the check mark, then the visibility of the list.
void Alarme1Click(QAction& Alarme1, Talarmfrm& list);
// "5x Wind": shows the list when hidden, hides it when shown; the mark is set exactly while shown.
void N5xWind1Click(QAction& N5xWind1, Twindx5& list);
// "Windrose" (F3): inverts the check mark and, on its own, the visibility of the rose.
void Windrose1Click(QAction& Windrose1, TWindrose& rose);

} // namespace ventolux
