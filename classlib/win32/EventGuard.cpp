#include "EventGuard.h"

namespace {
TEventExceptionReporter Reporter = nullptr;
} // namespace

void SetEventExceptionReporter(TEventExceptionReporter reporter) noexcept
{
    Reporter = reporter;
}

void ReportEventException(TObject* Sender) noexcept
{
    if (Reporter)
        Reporter(Sender);
}
