// qv_levelgen: writes the mission scenes from the level plans.
//   qv_levelgen [--plans DIR] [--out DIR]
// Defaults are the checkout's assets/levels and assets/scenes.

int main() { return 0; }
