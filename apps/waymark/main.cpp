#include <cstdio>

#include "waymark/core/World.h"

int main() {
    waymark::World world;
    world.Step(1.f / 60.f);
    std::puts("waymark");
    return 0;
}
