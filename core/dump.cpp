/*
 * Builds one JSON object from the live game, from the outside in: frame and scene, world and view,
 * globals, then the instances. Globals come from the name tables, an instance's own fields from
 * its writeFields, which reports through a small adapter that stores each named value as a JSON
 * member. The ordered JSON type keeps members in insertion order, so the order of the statements
 * is the order of the output.
 */
#include "core/dump.h"

#include "core/field_writer.h"
#include "core/game.h"

namespace core {
namespace {

using Json = nlohmann::ordered_json;

Json idList(std::span<const InstanceId> ids) {
    // Starting from an explicit array makes an empty list come out as [] instead of null.
    Json out = Json::array();
    for (InstanceId id : ids) out.push_back(id.raw());
    return out;
}

// Holds only a reference, so the JSON object must outlive the writer. A name written twice keeps
// its first position and its last value.
class JsonFields final : public FieldWriter {
public:
    explicit JsonFields(Json& out) : out_(out) {}
    void field(std::string_view name, double value) override { out_[std::string(name)] = value; }
    void field(std::string_view name, const std::string& value) override { out_[std::string(name)] = value; }
    void field(std::string_view name, InstanceId value) override { out_[std::string(name)] = value.raw(); }
    void field(std::string_view name, std::span<const double> values) override {
        out_[std::string(name)] = Json(std::vector<double>(values.begin(), values.end()));
    }
    void field(std::string_view name, std::span<const InstanceId> values) override {
        out_[std::string(name)] = idList(values);
    }

private:
    Json& out_;
};

Json dumpGlobals(const GameGlobals& g) {
    Json out = Json::object();
    // A global without a row in these tables does not show up, which is why fix_ids is added by
    // hand below.
    for (const GlobalNumber& n : globalNumbers()) out[std::string(n.name)] = g.*n.member;
    for (const GlobalHandle& h : globalHandles()) out[std::string(h.name)] = (g.*h.member).raw();
    for (const GlobalList& l : globalLists()) out[std::string(l.name)] = idList(g.*l.member);
    out["fix_ids"] = g.fix_ids;
    return out;
}

Json dumpInstance(const Instance& instance) {
    Json out = Json::object();
    out["id"] = instance.id().raw();
    out["kind"] = std::string(kindName(instance.kind()));
    out["x"] = instance.x;
    out["y"] = instance.y;
    if (instance.hasBody()) {
        const Vec2 v = instance.velocity();
        // Two plain numbers in braces become the array [x, y]; the brace lists in dumpState become
        // objects because each of their pairs begins with a string.
        out["velocity"] = {v.x, v.y};
        out["mass"] = instance.mass();
        out["rotation"] = instance.physicsRotation();
    }
    out["sprite"] = std::string(platform::spriteInfo(instance.sprite()).file);
    Json alarms = Json::array();
    for (int a = 0; a < Instance::kAlarmCount; ++a) alarms.push_back(instance.alarm(a));
    out["alarms"] = alarms;
    Json fields = Json::object();
    JsonFields writer(fields);
    // Fills fields through the writer's reference, so it has to run before fields is copied into
    // out.
    instance.writeFields(writer);
    out["fields"] = fields;
    return out;
}

} // namespace

// Needs an entered scene, because world() dereferences the current world.
Json dumpState(Game& game) {
    World& world = game.world();
    const SceneInfo& scene = game.sceneInfo();
    Json out = Json::object();
    out["frame"] = game.frame();
    out["scene"] = {{"number", scene.number}, {"name", std::string(scene.name)}};
    out["world"] = {{"width", world.width}, {"height", world.height}};
    out["view"] = {{"x", world.view.x},
                   {"y", world.view.y},
                   {"width", world.view.width},
                   {"height", world.view.height},
                   {"port_width", world.view.portWidth},
                   {"port_height", world.view.portHeight}};
    out["overlay"] = {{"width", game.overlayWidth()}, {"height", game.overlayHeight()}};
    out["background"] = {{"colour", world.background}, {"layer_alpha", world.backgroundLayerAlpha}};
    out["globals"] = dumpGlobals(game.globals());
    Json instances = Json::array();
    world.forEachInstance([&instances](Instance& instance) { instances.push_back(dumpInstance(instance)); });
    out["instances"] = instances;
    return out;
}

} // namespace core
