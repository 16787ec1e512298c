/*
 * Describes one entry of a camera shake: the ID that selects it, the curve that shapes it, and the
 * axis it turns about. CameraShakeSystem runs all entries with the requested ID together, until
 * the longest of them is over.
 */
#include "waymark/game/camera/ShakeProperties.h"

namespace waymark::game {

WAYMARK_STRUCT(ShakeProperties, "ShakeProperties") {
    type.Field<&ShakeProperties::shakeID>("shakeID").Doc(
        "The ID Shake selects this entry by; entries sharing an ID play together.");
    type.Field<&ShakeProperties::shakeIntensityCurve>("shakeIntensityCurve")
        .Doc("Shake over curve time; each value times intensity is an angle in degrees.");
    type.Field<&ShakeProperties::intensity>("intensity").Doc("Multiplies the curve's value.");
    // A last key at 2 with a speed of 4 gives a length of 0.5 s.
    type.Field<&ShakeProperties::speed>("speed").Doc(
        "How many times as fast as game time the curve runs; the entry lasts its last key's "
        "time divided by this.");
    type.Field<&ShakeProperties::axis>("axis").Doc(
        "The pivot's local axis it turns about: X, Y or Z.");
}

}  // namespace waymark::game
