#pragma once

// The title bar of the layer panel's sub-dialogs (chroma key, zoom, layer
// groups): a close button only, on the dialog's own ground, fixed in place.

class QWidget;
class TitleBar;

// Gives `dialog` (its form already set up) its styled ground, font and bar,
// and returns the bar; the dialog keeps it across its width on resizing.
TitleBar *AddPanelTitleBar(QWidget *dialog);
