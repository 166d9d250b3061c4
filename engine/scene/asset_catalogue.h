#pragma once
// The asset catalogue, content/assets/assets.yaml: one section per kind of
// asset (sprite, texture, material, sound, model), each read by the part of
// the engine that uses it. Files named in it are relative to content/assets/.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/scene/problems.h"

namespace YAML {
class Node;
}

namespace engine {

using CatalogueReader = std::function<Problems(const YAML::Node& root, const std::string& label)>;

std::filesystem::path catalogue_file(const std::filesystem::path& content_root);
// The catalogue's name in problems, e.g. "content/assets/assets.yaml".
std::string catalogue_label(const std::filesystem::path& content_root);

// Parses the content root's catalogue and hands it to `read`, which must take
// any tree (a list, a scalar); no catalogue file is no problem. A file the
// content root refuses (content_root.h) or that does not parse is one
// problem, at its line; so is a yaml-cpp exception `read` lets out.
Problems read_catalogue(const std::filesystem::path& content_root, const CatalogueReader& read);
// The same for catalogue text, reported as `label` (tests, tools).
Problems read_catalogue_text(const std::string& yaml, const std::string& label, const CatalogueReader& read);

}  // namespace engine
