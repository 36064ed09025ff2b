#include "platform/log/log.h"

int main() {
  qv::log::info("Quorvale");
  return 0;
}
