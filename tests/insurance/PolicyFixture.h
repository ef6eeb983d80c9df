#pragma once

#include "insurance/AanmVerz.h"
#include "insurance/InsuranceModule.h"
#include "insurance/PolicyFile.h"
#include "platform/sys/EngineSettings.h"
#include "platform/sys/IniFile.h"
#include "sales/AfterSaleFixture.h"
#include "support/FormDriver.h"

#include <QTemporaryDir>

// The after-sale shop with two insurers: "Tweewieler Assuradeuren" (number 1, relation 20417,
// costs 7,50) with the coverages "Diefstal" (table 1, code 10) and "Diefstal en schade" (table 2,
// code 20), regions 1 and 2 both holding 1200-1299 and region 2 also 9700-9799 (the customer's
// 9712AB), bands 500, 1000 and 1500; and "Kova Verzekeringen" (number 2) without tables. Drive C
// is a folder of the test's own, where the policy file goes.
class PolicyTest : public AfterSaleTest
{
protected:
    void SetUp() override
    {
        InsuranceModule::declare();
        AfterSaleTest::SetUp();
        EngineSettings::setDriveFolder(QLatin1Char('C'), drive.path());
        db().exec(QStringLiteral(
            "INSERT INTO \"VERZEKER\" (\"Nummer\", \"Naam\", \"Relatienummer\", \"CertKosten\", "
            "\"CertOmschr\") VALUES (1, 'Tweewieler Assuradeuren', '20417', 7.5, "
            "'Certificaatkosten'), (2, 'Kova Verzekeringen', '31000', 0, '')"));
        db().exec(QStringLiteral(
            "INSERT INTO \"DEKKING\" (\"VerzekeraarNr\", \"Dekking\", \"Tabel\", \"DekkingsCode\", "
            "\"TariefCode\") VALUES (1, 'Diefstal', 1, '10', 'DF01'), "
            "(1, 'Diefstal en schade', 2, '20', 'DS01')"));
        db().exec(QStringLiteral("INSERT INTO \"RISICO\" (\"Verzekeraar\", \"VanPostcode\", \"TotPostcode\") "
                                 "VALUES (1, 1200, 1299)"));
        db().exec(
            QStringLiteral("INSERT INTO \"Risico2\" (\"Verzekeraar\", \"VanPostcode\", \"TotPostcode\") "
                           "VALUES (1, 1200, 1299), (1, 9700, 9799)"));
        db().exec(QStringLiteral(
            "INSERT INTO \"PREMIE\" (\"Verzekeraar\", \"TabelNr\", \"Waarde\", \"PremieR1\", "
            "\"PremieR2\", \"PremieR3\") VALUES (1, 1, 500, 41, 31, 21), (1, 1, 1000, 42, 32, 22), "
            "(1, 1, 1500, 43, 33, 23), (1, 2, 1000, 90, 80, 70)"));
    }
    // The policy form on the scratch row of order line 1 (the 899,00 bike), shown.
    ModalForms::Holder<TAanmakenVerzekeringForm> policyForm(const FieldValues &changes = {},
                                                            bool dealer = false)
    {
        Table &tempTabel = row(1, changes);
        auto form = ModalForms::create<TAanmakenVerzekeringForm>(*sale, tempTabel, 9100, dealer);
        FormDriver::activate(*form);
        return form;
    }
    QString readIni(const QString &section, const QString &key)
    {
        return IniFile(iniPath()).readString(section, key);
    }
    QString scratchPolicy() { return scratch->TempTabel->field(QStringLiteral("Polisnummer")).asString(); }
    QByteArray policyFile() const
    {
        QFile file(PolicyFile::path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir drive;
};
