// The web build's NavBuildJob: the build runs in the page's navigation worker
// (scripts/web/site/nav_worker.js) while frames go on; the page imports the finished mesh and
// the job takes it over by handle. Without a worker, or when the caller must wait (headless
// runs take builds in at a set frame), the build runs on the main thread inside take().

#include "platform/nav/nav_build_job.h"

#include "platform/log/log.h"
#include "platform/nav/web_nav_page.h"

#include <emscripten.h>

#include <array>
#include <utility>

namespace qv::nav {
namespace {

// clang-format off
EM_JS(int, qv_nav_start_build, (const float* verts, int vertCount, const unsigned* tris,
                                int indexCount, const float* config), {
  if (!globalThis.qvNav) return 0;
  return globalThis.qvNav.startBuild(HEAPF32.subarray(verts >> 2, (verts >> 2) + vertCount * 3),
                                     HEAPU32.subarray(tris >> 2, (tris >> 2) + indexCount),
                                     HEAPF32.subarray(config >> 2, (config >> 2) + 16));
});
EM_JS(int, qv_nav_peek_job, (int job), { return globalThis.qvNav.peekJob(job); });
EM_JS(int, qv_nav_take_job, (int job), { return globalThis.qvNav.takeJob(job); });
EM_JS(void, qv_nav_drop_job, (int job), { globalThis.qvNav.dropJob(job); });
// clang-format on

// What the page says of a job.
constexpr int kRunning = 0;
constexpr int kFailed = -1;

}  // namespace

struct NavBuildJob::PageJob {
  NavInput input;
  NavBuildSettings settings;
  int job = 0;  // the page's job id; 0 once there is none (never started, taken or given up)
};

NavBuildJob::NavBuildJob(NavInput input, const NavBuildSettings& settings)
    : page_(std::make_unique<PageJob>()) {
  page_->input = std::move(input);
  page_->settings = settings;
  // Bad input is reported by the main-thread build, as on the desktop.
  if (!validateSettings(settings).empty() || !validateInput(page_->input).empty()) return;
  const NavTriangles soup = gatherTriangles(page_->input);
  if (soup.vertices.empty()) return;
  const std::array<float, 16> config = pageNavConfig(settings);
  page_->job =
      qv_nav_start_build(&soup.vertices.front().x, static_cast<int>(soup.vertices.size()),
                         soup.indices.data(), static_cast<int>(soup.indices.size()), config.data());
  if (page_->job == 0)
    log::info("navigation: no page worker; the walkable ground is built in place");
}

NavBuildJob::~NavBuildJob() {
  if (page_ && page_->job != 0) qv_nav_drop_job(page_->job);
}

bool NavBuildJob::done() const {
  return page_->job == 0 || qv_nav_peek_job(page_->job) != kRunning;
}

void NavBuildJob::wait() const {
  // The main thread cannot sleep until the worker answers: the build is done here instead.
  if (page_->job != 0 && qv_nav_peek_job(page_->job) == kRunning) {
    qv_nav_drop_job(page_->job);
    page_->job = 0;
  }
}

NavMesh NavBuildJob::take() {
  NavMesh mesh;
  const int job = std::exchange(page_->job, 0);
  const int handle = job != 0 ? qv_nav_take_job(job) : kRunning;
  if (handle > 0) {
    mesh.adoptPageMesh(handle, page_->settings);
  } else if (handle == kFailed) {
    log::error("navigation: the page's worker could not build the walkable ground");
  } else {
    // No worker, a wait, or a worker that went away: build here.
    if (job != 0) qv_nav_drop_job(job);
    (void)mesh.build(page_->input, page_->settings);  // a failure is logged
  }
  return mesh;
}

}  // namespace qv::nav
