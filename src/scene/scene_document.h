#pragma once
// Scene and template documents (JSON). A document:
//
//   {"objects": [ {
//      "name": "Panel", "tag": "Tag1", "active": true,
//      "position": [x, y] or [x, y, z], "anchored_position": [x, y], "size": [w, h],
//      "scale": [sx, sy] or [sx, sy, sz], "rotation": deg, "anchor": [ax, ay], "pivot": [px, py],
//      "sort_order": 0,
//      "template": "Prefabs/ActBt1",           (optional: start from a copy of a template)
//      "components": [ {"type": "Image", "color": [255, 255, 255, 255]},
//                      {"type": "Button", "on_press": [{"target": "Manager",
//                          "component": "DemoSc", "method": "Pick", "int": 2}]} ],
//      "children": [ ... ] } ] }
//
// Unknown keys, component types, fields and bound methods are errors, reported as
// "<file>: <object path>: <problem>".
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vantorel::scene {

class Engine;
class Object;

bool read_document_file(const std::string& file, nlohmann::json& out, std::string& error);
// Builds the document's objects under `parent` (scene roots when null). On failure nothing of
// the document is left behind.
// `before_commit` runs once the document is known to be good, before its objects join the scene
// and before their created hooks (a scene load destroys the old scene there).
bool build_document(Engine& engine, const nlohmann::json& doc, const std::string& file, Object* parent,
                    std::vector<Object*>* roots_out, std::string& error,
                    const std::function<void()>& before_commit = {});

}  // namespace vantorel::scene
