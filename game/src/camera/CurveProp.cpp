/*
 * Describes one curve entry of a head-bob asset: what is read, how fast, how strongly, and which
 * axis of the node's position or rotation receives it. CameraHeadBob walks these entries in order
 * and evaluates each against its shared timer.
 */
#include "waymark/game/camera/CurveProp.h"

namespace waymark::game {

WAYMARK_STRUCT(CurveProp, "CurveProp") {
    type.Field<&CurveProp::curve>("curve").Doc(
        "Bob value over curve time; repeat it outside its keys (Loop) for lasting bobbing.");
    type.Field<&CurveProp::SelectedTransform>("SelectedTransform")
        .Doc("Rotation turns the bob node (50 degrees per unit of value); Position moves it.");
    type.Field<&CurveProp::SelectedAxis>("SelectedAxis")
        .Doc("The bob node's local axis driven: X, Y or Z.");
    // At 2, a curve whose keys span one second is passed through in half a second.
    type.Field<&CurveProp::bobbingSpeed>("bobbingSpeed")
        .Doc("How many times as fast as the bob timer the curve runs.");
    type.Field<&CurveProp::bobbingAmount>("bobbingAmount").Doc("Multiplies the curve's value.");
}

}  // namespace waymark::game
