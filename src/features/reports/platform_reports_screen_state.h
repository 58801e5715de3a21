#pragma once

#include "features/reports/period_report_screen_state.h"

// "/platform-reports": the same reports as the platform's figures; a transfer of the list opens.
class PlatformReportsScreenState : public PeriodReportScreenState {
  Q_OBJECT
  QML_ELEMENT
public:
  using PeriodReportScreenState::PeriodReportScreenState;

  QString chartHeading() const override { return QStringLiteral("Volume & Fees"); }
  bool transfersOpen() const override { return true; }

protected:
  QString feesLabel() const override { return QStringLiteral("Platform Fees"); }
  QString commissionLabel() const override { return QStringLiteral("Merchant Commission (platform-wide)"); }
};
