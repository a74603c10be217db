#pragma once

#include <QCoroTask>

namespace ch {

// The report area of the REST client.
class ReportApi {
public:
    virtual ~ReportApi() = default;
};

} // namespace ch
