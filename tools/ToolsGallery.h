#pragma once

class Button;
class QRectF;
class QString;
class View;

// The tools' views in the control gallery (`salesapp --gallery`), after the
// platform's controls.
namespace ToolsGallery {

// Adds the tools' sections to the gallery; once, however often it is called.
void addSections();

// The galleries' action button: white text on orange, rounded, added to box.
Button *addButton(View &box, const QString &title, const QRectF &frame);

}  // namespace ToolsGallery
