#pragma once

// The tools' views in the control gallery (`salesapp --gallery`), after the
// platform's controls.
namespace ToolsGallery {

// Adds the tools' sections to the gallery; once, however often it is called.
void addSections();

}  // namespace ToolsGallery
