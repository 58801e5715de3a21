#pragma once

#include "core/api/json.h"

#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <optional>

// In this order; code may compare the order.
enum class AppRole { superAdmin, admin, manager, agent, company };

AppRole roleFromString(const std::optional<QString> &text);
// The role's name in code ("superAdmin", ...), for QML and tests.
QString roleName(AppRole role);

// The signed-in user as the server describes it.
struct AppUser {
  QString id;
  QString name;
  QString email;
  std::optional<QString> phone;
  AppRole role = AppRole::agent;
  std::optional<QString> branchId;
  std::optional<QString> branchName;
  std::optional<QString> organizationId;
  std::optional<QString> organizationName;
  std::optional<QString> organizationLogo;
  bool organizationVerified = false;
  std::optional<QString> merchantName;
  std::optional<QString> merchantLogo;
  bool merchantVerified = false;
  bool mustChangePassword = false;
  bool mustSetPin = false;

  // Raises DataError without id, name or email.
  static AppUser fromJson(const Json &json);
  // For views: absent fields are left out.
  QVariantMap toVariantMap() const;
};
