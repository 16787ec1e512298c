#include "waymark/level/ProjectFile.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_set>

#include "waymark/core/Log.h"
#include "waymark/core/World.h"
#include "waymark/level/PersistSetting.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

namespace {

const std::vector<std::string> kProjectKeys{"$schema",    "title",     "version",      "scenes",
                                            "tags",       "layers",    "inputActions", "physics",
                                            "navigation", "rendering", "comfort",      "persist"};
const std::vector<std::string> kPhysicsKeys{"fixedTimestep", "queriesHitTriggers"};
const std::vector<std::string> kNavigationKeys{"agentRadius", "agentHeight", "agentClimb",
                                               "agentSlope"};
const std::vector<std::string> kRenderingKeys{"msaa"};
const std::vector<std::string> kComfortKeys{"headBob", "cameraShake"};

std::string UnknownKey(const std::string& key, const std::vector<std::string>& valid) {
    std::string near = TypeRegistry::Nearest(key, valid);
    std::string list;
    for (const auto& v : valid)
        list += (list.empty() ? "" : ", ") + v;
    if (!near.empty()) return Concat("unknown key \"", key, "\"; did you mean \"", near, "\"?");
    return Concat("unknown key \"", key, "\"; expected one of ", list);
}

// A project-relative path that stays inside the project: relative, no "..".
bool IsSafeRelativePath(std::string_view p) {
    if (p.empty()) return false;
    std::filesystem::path path(p);
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

}  // namespace

std::string SceneNameOfPath(std::string_view path) {
    std::string name = std::filesystem::path(path).filename().string();
    for (std::string_view ending : {".scene.json", ".json"})
        if (name.size() > ending.size() && name.ends_with(ending)) {
            name.resize(name.size() - ending.size());
            break;
        }
    return name;
}

int ProjectFile::IndexOf(std::string_view nameOrPath) const {
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].path == nameOrPath) return static_cast<int>(i);
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].name == nameOrPath) return static_cast<int>(i);
    return -1;
}

bool LoadProjectFile(const std::filesystem::path& file, ProjectFile& out, LevelReport& report) {
    const std::string shown = file.string();
    auto doc = ReadLevelJson(file, shown, report);
    if (!doc) return false;
    return ParseProjectFile(*doc, file, out, report);
}

bool ParseProjectFile(const Json& doc, const std::filesystem::path& file, ProjectFile& out,
                      LevelReport& report) {
    const std::string f = file.string();
    const size_t before = report.errors().size();
    out = ProjectFile{};
    out.file = file;
    out.root = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    if (!doc.is_object()) {
        report.Add(f, "", Concat("expected an object, got ", DescribeJsonValue(doc)));
        return false;
    }
    auto wantString = [&](const Json& v, const std::string& ptr, std::string& into) {
        if (v.is_string())
            into = v.get<std::string>();
        else
            report.Add(f, ptr, Concat("expected a string, got ", DescribeJsonValue(v)));
    };
    for (const auto& [key, v] : doc.items()) {
        const std::string ptr = "/" + PointerToken(key);
        if (key == "$schema") {
        } else if (key == "title") {
            wantString(v, ptr, out.settings.title);
        } else if (key == "version") {
            wantString(v, ptr, out.settings.version);
        } else if (key == "inputActions") {
            wantString(v, ptr, out.inputActions);
            if (v.is_string() && !IsSafeRelativePath(out.inputActions))
                report.Add(f, ptr, "expected a path relative to the project folder, inside it");
            else if (std::string problem =
                         v.is_string() ? FileProblem(out.root / out.inputActions) : std::string();
                     problem == "file not found")
                report.Add(f, ptr, Concat("file \"", out.inputActions, "\" not found"));
            else if (!problem.empty())
                report.Add(f, ptr, Concat("\"", out.inputActions, "\" ", problem));
            else if (v.is_string())
                out.settings.inputActionsFile = (out.root / out.inputActions).string();
        } else if (key == "scenes") {
            if (!v.is_array()) {
                report.Add(
                    f, ptr,
                    Concat("expected an array of scene file paths, got ", DescribeJsonValue(v)));
                continue;
            }
            std::set<std::string> names;
            for (size_t i = 0; i < v.size(); ++i) {
                const std::string ip = Concat(ptr, "/", i);
                if (!v[i].is_string()) {
                    report.Add(f, ip,
                               Concat("expected a scene file path, got ", DescribeJsonValue(v[i])));
                    continue;
                }
                BuildScene s;
                s.path = std::filesystem::path(v[i].get<std::string>())
                             .lexically_normal()
                             .generic_string();
                s.name = SceneNameOfPath(s.path);
                if (!IsSafeRelativePath(s.path)) {
                    report.Add(f, ip, "expected a path relative to the project folder, inside it");
                    continue;
                }
                if (std::string problem = FileProblem(out.root / s.path);
                    problem == "file not found")
                    report.Add(f, ip, Concat("scene file \"", s.path, "\" not found"));
                else if (!problem.empty())
                    report.Add(f, ip, Concat("scene file \"", s.path, "\" ", problem));
                if (!names.insert(s.name).second)
                    report.Add(f, ip,
                               Concat("two scenes of the build order are named \"", s.name, "\""));
                out.scenes.push_back(std::move(s));
            }
        } else if (key == "tags") {
            if (!v.is_array()) {
                report.Add(f, ptr,
                           Concat("expected an array of tag names, got ", DescribeJsonValue(v)));
                continue;
            }
            std::unordered_set<std::string> tags;
            for (size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_string() || v[i].get<std::string>().empty()) {
                    report.Add(f, Concat(ptr, "/", i),
                               Concat("expected a tag name, got ", DescribeJsonValue(v[i])));
                    continue;
                }
                std::string t = v[i].get<std::string>();
                if (tags.insert(t).second) out.settings.tags.push_back(std::move(t));
            }
        } else if (key == "layers") {
            if (!v.is_object()) {
                report.Add(f, ptr,
                           Concat("expected an object of layer numbers to names, got ",
                                  DescribeJsonValue(v)));
                continue;
            }
            for (const auto& [num, name] : v.items()) {
                const std::string lp = ptr + "/" + PointerToken(num);
                int index = -1;
                if (!num.empty() && num.size() <= 2 &&
                    std::all_of(num.begin(), num.end(),
                                [](char c) { return c >= '0' && c <= '9'; }))
                    index = std::stoi(num);
                if (index < 0 || index > 31) {
                    report.Add(f, lp,
                               Concat("expected a layer number from 0 to 31, got \"", num, "\""));
                    continue;
                }
                if (!name.is_string()) {
                    report.Add(f, lp,
                               Concat("expected a layer name, got ", DescribeJsonValue(name)));
                    continue;
                }
                out.settings.layerNames[static_cast<size_t>(index)] = name.get<std::string>();
            }
        } else if (key == "physics") {
            if (!v.is_object()) {
                report.Add(f, ptr, Concat("expected an object, got ", DescribeJsonValue(v)));
                continue;
            }
            for (const auto& [pk, pv] : v.items()) {
                const std::string pp = ptr + "/" + PointerToken(pk);
                if (pk == "fixedTimestep") {
                    if (!pv.is_number() || !(pv.get<double>() > 0.0) || pv.get<double>() > 1.0)
                        report.Add(f, pp,
                                   Concat("expected seconds between 0 and 1, got ",
                                          DescribeJsonValue(pv)));
                    else
                        out.settings.fixedDeltaTime = pv.get<float>();
                } else if (pk == "queriesHitTriggers") {
                    if (!pv.is_boolean())
                        report.Add(f, pp, Concat("expected a bool, got ", DescribeJsonValue(pv)));
                    else
                        out.settings.queriesHitTriggers = pv.get<bool>();
                } else {
                    report.Add(f, pp, UnknownKey(pk, kPhysicsKeys));
                }
            }
        } else if (key == "navigation") {
            if (!v.is_object()) {
                report.Add(f, ptr, Concat("expected an object, got ", DescribeJsonValue(v)));
                continue;
            }
            NavigationSettings& nav = out.settings.navigation;
            for (const auto& [nk, nv] : v.items()) {
                const std::string np = ptr + "/" + PointerToken(nk);
                float* target = nk == "agentRadius"   ? &nav.agentRadius
                                : nk == "agentHeight" ? &nav.agentHeight
                                : nk == "agentClimb"  ? &nav.agentClimb
                                : nk == "agentSlope"  ? &nav.agentSlope
                                                      : nullptr;
                if (!target) {
                    report.Add(f, np, UnknownKey(nk, kNavigationKeys));
                    continue;
                }
                // Sizes above zero (a climb may be zero); slopes within 0 to 90 degrees.
                const bool slope = nk == "agentSlope";
                const double lo = 0.0, hi = slope ? 90.0 : 100.0;
                const bool zeroOk = nk == "agentClimb" || slope;
                if (!nv.is_number() || !std::isfinite(nv.get<double>()) || nv.get<double>() > hi ||
                    nv.get<double>() < lo || (!zeroOk && nv.get<double>() == 0.0))
                    report.Add(f, np,
                               Concat("expected a number ", zeroOk ? "from 0" : "above 0", " to ",
                                      hi, ", got ", DescribeJsonValue(nv)));
                else
                    *target = nv.get<float>();
            }
        } else if (key == "rendering") {
            if (!v.is_object()) {
                report.Add(f, ptr, Concat("expected an object, got ", DescribeJsonValue(v)));
                continue;
            }
            for (const auto& [rk, rv] : v.items()) {
                const std::string rp = ptr + "/" + PointerToken(rk);
                if (rk == "msaa") {
                    const bool ok =
                        rv.is_number_integer() && (rv.get<int>() == 1 || rv.get<int>() == 2 ||
                                                   rv.get<int>() == 4 || rv.get<int>() == 8);
                    if (!ok)
                        report.Add(f, rp,
                                   Concat("expected samples per pixel: 1 (off), 2, 4 or 8, got ",
                                          DescribeJsonValue(rv)));
                    else
                        out.settings.msaaSamples = rv.get<int>();
                } else {
                    report.Add(f, rp, UnknownKey(rk, kRenderingKeys));
                }
            }
        } else if (key == "persist") {
            ParsePersistSetting(v, f, ptr, out.settings.persist, report);
        } else if (key == "comfort") {
            if (!v.is_object()) {
                report.Add(f, ptr, Concat("expected an object, got ", DescribeJsonValue(v)));
                continue;
            }
            ComfortSettings& comfort = out.settings.comfort;
            for (const auto& [ck, cv] : v.items()) {
                const std::string cp = ptr + "/" + PointerToken(ck);
                float* target = ck == "headBob"       ? &comfort.headBob
                                : ck == "cameraShake" ? &comfort.cameraShake
                                                      : nullptr;
                if (!target) {
                    report.Add(f, cp, UnknownKey(ck, kComfortKeys));
                    continue;
                }
                if (!cv.is_number() || !(cv.get<double>() >= 0.0 && cv.get<double>() <= 1.0))
                    report.Add(f, cp,
                               Concat("expected a strength from 0 (off) to 1, got ",
                                      DescribeJsonValue(cv)));
                else
                    *target = cv.get<float>();
            }
        } else {
            report.Add(f, ptr, UnknownKey(key, kProjectKeys));
        }
    }
    if (!doc.contains("scenes"))
        report.Add(f, "", "missing key \"scenes\": the build order of scene files, index 0 first");
    else if (doc["scenes"].is_array() && doc["scenes"].empty())
        report.Add(f, "/scenes", "the build order is empty; expected at least one scene file");
    return report.errors().size() == before;
}

void ApplyProjectSettings(const ProjectFile& project, World& world) {
    world.settings() = project.settings;
    world.time().fixedDeltaTime = project.settings.fixedDeltaTime;
}

}  // namespace waymark
