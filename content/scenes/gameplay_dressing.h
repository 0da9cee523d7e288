// What the gameplay scene looks like until the city is built: sun and sky, a ground with
// streets, blocks of buildings around the start, crates, and the landmark wheel turning
// in its park. Main thread only.
#pragma once

namespace sky {
class Scene;
}

namespace sky::content {

void BuildGameplayDressing(Scene& scene);

}  // namespace sky::content
