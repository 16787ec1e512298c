#pragma once
// Projects of one generated scene for the load benchmarks, written once per program run.

#include <filesystem>
#include <functional>
#include <string>

namespace waymark::bench {

/// The project file of a generated project named `name` in this run's temporary folder; the first
/// call writes it: `scene` is given the project's folder (for any assets it writes there) and
/// returns the text of the one scene of its build order.
const std::filesystem::path& GeneratedProject(
    const std::string& name, const std::function<std::string(const std::filesystem::path&)>& scene);

}  // namespace waymark::bench
