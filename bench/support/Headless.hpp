#pragma once
// The engine set up as every benchmark runs it: headless, with a fixed frame length so
// that runs repeat, and the console quiet so that only the figures are printed.

namespace bench {

void ConfigureHeadless(double frameLength);

}  // namespace bench
