#pragma once
// The `call` line of input scripts, for every place that takes such a line from a person (input
// scripts, an in-window console):
//
//     call <object path> <Component> <operation> [argument]
//     call Player/Door DoorSystem Open
//     call GameManager LevelManager LoadLevel "Level 1"
//     call Box Renderer _SetMaterial materials/red.material.json
//
// SplitScriptWords splits a line into words; ParseCallLine checks the words after `call`
// against the type registry (component type, operation, the fit of the argument) and makes
// the command that performs the call. What can only be known when the command runs (the
// object, its component, an object or asset given as the argument) is found then; a miss is a
// problem of the line: reported to the world's InputScriptPlayer when there is one (a script's
// run fails on it), otherwise written as an error line.

#include <string>
#include <string_view>
#include <vector>

#include "waymark/app/InputScript.h"
#include "waymark/core/Result.h"
#include "waymark/reflect/Arg.h"

namespace waymark {

class Asset;

/// Splits `text` into words: spaces and tabs separate, double quotes make one word of text with
/// spaces ("Level 1"), and inside quotes `\"` is a quote and `\\` a backslash. `quoted` says
/// for each word whether it was quoted. False when a quote is not closed.
bool SplitScriptWords(std::string_view text, std::vector<std::string>& words,
                      std::vector<bool>& quoted);

/// Checks `line.args` (the words after `call`) and makes the command; fails with the problem
/// (a message without the line number) when the line is wrong. `line.line` numbers the problems
/// reported when the command runs ("Input script line 3: ..."); 0 leaves the number out.
Result ParseCallLine(const InputScriptLine& line, InputCommand& out);

/// Finds the asset of an argument `kind` (a material, a sound clip, an animation clip) at a
/// project-relative `path` for a call, loading it on first use; fails with the reason when
/// there is none. The level module provides it (the core knows no asset store).
using ScriptAssetFinder = ResultOf<Asset*> (*)(World& world, ArgKind kind, std::string_view path);
void SetScriptAssetFinder(ScriptAssetFinder finder);

}  // namespace waymark
