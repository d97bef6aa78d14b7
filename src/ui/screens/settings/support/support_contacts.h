#pragma once

#include <QString>

#include <optional>

// The support contacts of a service, as its client customization gives them; absent (or empty) ones are
// not offered.
struct SupportContacts
{
    // The product's support mailbox: mails of services that name none, and of installation and
    // configuration, go there.
    static constexpr auto productSupportMail = "support@morvane.example";

    std::optional<QString> supportText;
    std::optional<QString> supportMail;
    std::optional<QString> supportHotline;
    std::optional<QString> supportFaq;
};
