/*
 * Answers both contact requests without waiting: permission is refused and no contact is picked.
 */
#include "core/platform/contacts_service.h"

QCoro::Task<bool> DesktopContactsService::requestReadPermission() { co_return false; }

// Callers see the same answer as for a cancelled picker.
QCoro::Task<std::optional<PickedContact>> DesktopContactsService::pickContact() { co_return std::nullopt; }

const Provider<ContactsService> contactsServiceProvider{
    "contactsServiceProvider",
    [](ProviderContainer &) -> std::unique_ptr<ContactsService> { return std::make_unique<DesktopContactsService>(); }};
