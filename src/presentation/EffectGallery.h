#pragma once
// Pictures of every effect mid-flight, a toast and a glyph text, for the program's gallery.
#include <string>

/// Writes PNG pictures into `dir` (created when missing): "particle_<value>_<name>.png" for
/// every particle effect over a ball on the cloth, "ui_<value>_<name>.png" for every interface
/// effect, "toast.png" and "glyph_text.png" ("+1.5K"). Each is drawn headless on the software
/// renderer with its own engine and scene. Returns the number of pictures written (failures
/// are logged).
int WriteEffectGallery(const std::string& dir);
