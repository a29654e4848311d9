#!/usr/bin/env python3
"""Writes samples/expansion.qv2: a plant expansion of a small metal fabricator.

The project file is written the way the program writes one: Windows-1252, CR LF line ends,
one line per non-empty value (table, column, row number, value separated by tabs), tables in
the order of guar.sql, rows by key, columns in column order, line breaks inside texts as |CR|,
dates m/d/yyyy, booleans True/False, numbers with "." and no grouping, rates as fractions.

Every table and column is checked against resources/schema/guar.sql, and the written file is
read back into a fresh working database the way the program restores a project, then written
again; both texts must be equal.

    python3 samples/make_expansion.py            # writes samples/expansion.qv2
"""

import datetime as dt
import math
import os
import re
import sqlite3
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SCHEMA = os.path.join(HERE, "..", "resources", "schema")
OUT = os.path.join(HERE, "expansion.qv2")

D = dt.date
NL = "\r\n"


def text(*lines):
    """A multi-line text as the program stores it (CR LF between lines)."""
    return NL.join(lines)


def padded(value, max_lines):
    """An inline attachment field: padded with line breaks the way the field handler leaves it."""
    n = count_lines(value)
    assert n <= max_lines, "text does not fit its box; it would be an attachment"
    return value + NL * (max_lines - n + 1)


def count_lines(value):
    # 90 characters per printed line; a CR starts a new line (its LF is skipped).
    value = value.rstrip("\r\n")
    count, column, i = 1, 0, 0
    while i < len(value):
        if value[i] == "\r":
            count, column = count + 1, 0
            i += 2
            continue
        column += 1
        if column > 90:
            count, column = count + 1, 0
        i += 1
    return count


# ---------------------------------------------------------------- schema and code lists

def load_schema():
    db = sqlite3.connect(":memory:")
    with open(os.path.join(SCHEMA, "guar.sql"), encoding="utf-8") as f:
        db.executescript(f.read())
    tables = [r[0] for r in db.execute(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid")]
    schema = {}
    for t in tables:
        cols = [(r[1], r[2].upper()) for r in db.execute(f'PRAGMA table_info("{t}")')]
        schema[t] = cols
    return tables, schema


def code_list(code_id):
    db = sqlite3.connect(":memory:")
    for name in ("fldcodes.sql", "codelists.sql"):
        with open(os.path.join(SCHEMA, name), encoding="utf-8") as f:
            db.executescript(f.read())
    return [(str(n), t) for n, t in db.execute(
        "SELECT Code_Number, Code_Text FROM FldCodes WHERE Code_ID = ? ORDER BY rowid", (code_id,))]


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def monthly_payment(amount, rate, days, years):
    """The financing screen's payment: monthly factor cut to five decimals plus 0.00001."""
    r = f32(rate)
    r = f32(r / 12) if days == 360 else f32(r / 365 * 30) if days == 365 else 0.0
    n = round(years * 12)
    if r <= 0 or n <= 0:
        return None
    factor = r / (1 - (1 + r) ** (-n))
    factor = (math.trunc(factor * 100000) + 1) / 100000
    return round(factor * amount, 2)


# ---------------------------------------------------------------- the project

def build():
    rows = {}  # table -> list of dict (column -> value)

    def single(table, **values):
        rows.setdefault(table, []).append(values)

    def add(table, **values):
        rows.setdefault(table, []).append(values)

    # -- Project ----------------------------------------------------------------------------
    project = dict(
        PROJ_PURPOSE="Build a 32,000 square foot addition to the Ashby Mills plant and equip it with a "
                     "laser cutting cell, two press brakes and a robotic welding line.",
        PROJ_LOAN_AMT=1850000,
        ENTR_START_DATE="March 1987",
        SIC_NO="3441",
        LABOR_FILE_NO="WI-02-1187",
        FRANCHISE_YN="N",
        SUBSIDIARY_OF="None",
        BENEFIT_TO="Hollis Creek Fabrication, Inc. - structural and agricultural metal fabrication",
        BUS_TYPE_KEY="4",
        Num_Employees=1,
        JOBS_CREATED=28,
        JOBS_SAVED=64,
        AVG_WAGE=38500,
        EXPAND_YN=1, TRANSFER_YN=0, NEW_BRANCH=0, REFINANCE_YN=0, OTHER_YN=0,
        PROJ_CITY="Ashby Mills",
        PROJ_STATE="WI",
        PROJ_COUNTY="Pell",
        PROJ_POPL=8400,
        EQUITY_COMMON_STOCK=250000,
        EQUITY_PREF_STOCK=0,
        EQUITY_RET_EARNINGS=612000,
        EQUITY_CPTL_SURPLUS=75000,
        EQUITY_OTHER=0,
        BALANCE_DATE=D(2002, 3, 31),
        RECIV_SELLING_TERM=30,
        RECIV_AMT_30_DAY=286400,
        RECIV_AMT_60_DAY=92150.75,
        RECIV_AMT_90_DAY=23800,
        RECIV_AMT_90PLUS_DAY=7615.4,
        COMP_WITHDRAW_DESC_10B="ATTACHMENT",
        COMP_NEW_ENTRY_DESC_10C=padded(text(
            "Lakeshore Metalcraft of Green Harbor has announced a small addition in 2003, aimed at",
            "marine hardware rather than the structural and farm equipment work we do."), 5),
        COMP_ITEM11_CHECK="B",
        COMP_LOCATION_DESC_11B=padded(text(
            "1450 Quarry Road, Ashby Mills, Pell County, WI 54921 (the present plant; the addition",
            "is built on the company's own land east of the existing building)"), 4),
        COMP_OPERATION_DESC_11B=padded(text(
            "Cutting, forming, welding and painting of steel weldments, structural steel for",
            "farm buildings and replacement parts for agricultural equipment makers."), 4),
        PROJ_CONG_DISTRICT="08",
        DATE_LOAN_NOTE_GUAR=D(2002, 8, 30),
        DATE_LENDER_AGREE=D(2002, 8, 30),
    )
    project["EQUITY_TOTAL"] = sum(project[k] for k in (
        "EQUITY_COMMON_STOCK", "EQUITY_PREF_STOCK", "EQUITY_RET_EARNINGS", "EQUITY_CPTL_SURPLUS", "EQUITY_OTHER"))
    marks = {0: 3, 1: 3, 2: 3, 3: 3, 4: 3, 5: 3, 6: 3, 7: 3, 8: 3, 9: 1, 10: 3, 11: 3, 12: 3,
             13: 3, 14: 3, 15: 1, 16: 3, 17: 1}
    for i in range(22):
        project[f"CHECK_{i}"] = marks.get(i, 0)
    single("Project", **project)

    # -- Borrower / Lender ------------------------------------------------------------------------
    single("Borrower",
           BORR_NAME="Hollis Creek Fabrication, Inc.", BORR_ADDRESS="1450 Quarry Road",
           BORR_CITY="Ashby Mills", BORR_COUNTY="Pell", BORR_STATE="WI", BORR_ZIP="54921",
           BORR_PHONE="(920) 555-0142", BORR_ID_TYPE="T", BORR_TAX_ID="39-1876543",
           BORR_CONTACT_NAME="Dana O'Neil", BORR_CONTACT_TITLE="President",
           BORR_CONTACT_PHONE="(920) 555-0143", BORR_CONTACT_EXT="214",
           MARITAL_STATUS="N", VETERAN_YN="A", BANKRUPT_YN="N",
           STATE_CODE="55", COUNTY_CODE="139",
           BORR_FAX="(920) 555-0149", BORR_EMAIL="office@holliscreekfab.example",
           BORR_CONTACT_EMAIL="doneil@holliscreekfab.example",
           BORR_STATE_ORGANIZED="WI", BORR_DATE_ORGANIZED=D(1987, 3, 2), BORR_DUNS_NO="00-555-0193")
    single("Lender",
           LEND_TAX_ID="39-0654321", LEND_NAME="Cedar Valley Community Bank",
           LEND_ADDRESS="200 North Main Street", LEND_CITY="Ashby Mills", LEND_STATE="WI", LEND_ZIP="54921",
           LEND_SUPERVISION="State Division of Banking",
           LEND_CONTACT_NAME="Marcus Whitfield", LEND_CONTACT_TITLE="Vice President, Commercial Lending",
           LEND_CONTACT_PHONE="(920) 555-0170", LEND_CONTACT_EXT="31",
           LENDER_TYPE_CODE="2", LEND_PROGRAM="R", LEND_CONG_DISTRICT=8,
           LEND_COUNTY="Pell", LEND_FAX="(920) 555-0179", LEND_EMAIL="lending@cedarvalleybank.example",
           LEND_CONTACT_EMAIL="mwhitfield@cedarvalleybank.example", LEND_BRANCH="Main Office",
           LEND_AGCY_ID="WI-0417", LEND_TOTAL_ASSETS=112500000)

    add("Lender_Prev_Loans", PREV_LOAN_KEY=1, BORR_NAME="Pell County Creamery Cooperative",
        PROGRAM_TYPE="Business and Industry", FULL_LOAN_AMT=950000, GUAR_LOAN_AMT=760000,
        CLOSING_DATE=D(1998, 10, 15))
    add("Lender_Prev_Loans", PREV_LOAN_KEY=2, BORR_NAME="Northwind Timber Products, LLC",
        PROGRAM_TYPE="Business and Industry", FULL_LOAN_AMT=2400000, GUAR_LOAN_AMT=1920000,
        CLOSING_DATE=D(2000, 6, 5))
    add("Lender_Prev_Loans", PREV_LOAN_KEY=3, BORR_NAME="Ashby Mills Lodge",
        PROGRAM_TYPE="Business and Industry", FULL_LOAN_AMT=600000, GUAR_LOAN_AMT=420000)
    add("LENDER_PROJ_RELATION", PROJ_REL_KEY=1, RELATION_NAME="Ellen Brandvold",
        RELATION_TITLE="Director, Cedar Valley Community Bank",
        RELATION_INT="Sister-in-law of shareholder Peter Brandvold; takes no part in the credit decision")

    # -- Key people and life insurance (one key sequence) -------------------------------------------
    add("Proj_Mgmt", PROJ_MGMT_KEY=1, MGMT_INSURANCE="KEY", MGMT_NAME="Dana O'Neil", MGMT_TITLE="President",
        MGMT_RACE="White", MGMT_SEX="Female", CITIZEN_YN="Yes", MGMT_COMP=92000, MGMT_OWNERSHIP=0.55,
        MGMT_NET_WORTH=1340000, MGMT_GUAR_YN="Yes")
    add("Proj_Mgmt", PROJ_MGMT_KEY=2, MGMT_INSURANCE="KEY", MGMT_NAME="Peter Brandvold",
        MGMT_TITLE="Vice President, Operations", MGMT_RACE="White", MGMT_SEX="Male", CITIZEN_YN="Yes",
        MGMT_COMP=78000, MGMT_OWNERSHIP=0.3, MGMT_NET_WORTH=610000, MGMT_GUAR_YN="Yes")
    add("Proj_Mgmt", PROJ_MGMT_KEY=3, MGMT_INSURANCE="KEY", MGMT_NAME="Luis Ocampo",
        MGMT_TITLE="Controller", MGMT_RACE="Hispanic or Latino", MGMT_SEX="Male", CITIZEN_YN="Yes",
        MGMT_COMP=61000, MGMT_OWNERSHIP=0.05, MGMT_NET_WORTH=185000, MGMT_GUAR_YN="No")
    add("Proj_Mgmt", PROJ_MGMT_KEY=4, MGMT_INSURANCE="LIFE", MGMT_NAME="Dana O'Neil",
        INSURANCE_AMT=750000, ASSIGN_YN="Yes")
    add("Proj_Mgmt", PROJ_MGMT_KEY=5, MGMT_INSURANCE="LIFE", MGMT_NAME="Peter Brandvold",
        INSURANCE_AMT=400000, ASSIGN_YN="Yes")

    # -- Loan -------------------------------------------------------------------------------------------
    single("Loan", GUARANTEE_REQ_7=0.8, LIMIT_YN_6="N",
           GUARANTEE_PURPOSE_8=padded("The loan is above our legal lending limit; the guarantee lets us keep it "
                                      "in full.", 1),
           SERVICE_PLAN_11="ATTACHMENT")

    # -- Fees: professional services (B) and lender fees (L) --------------------------------------------
    fees = [
        ("B", "Architectural design and construction drawings", "Thorsen Arneson Architects", 48500,
         "Borrower contribution", None),
        ("B", "Legal work for real estate and loan closing", "Kessler & Voight, S.C.", 12500,
         "Loan proceeds", None),
        ("B", "Review of financial projections", "Marsh Lindqvist CPAs", 6800, "Borrower contribution", None),
        ("B", "Phase I environmental site assessment", "Great Lakes Site Services", 3200,
         "Borrower contribution", None),
        ("L", "Loan origination fee", None, 18500, None, 0.01),
        ("L", "Agency guarantee fee (passed through)", None, 29600, None, 0.02),
        ("L", "Appraisals of real estate and equipment", None, 7400, None, None),
    ]
    for key, (typ, desc, name, comp, source, rate) in enumerate(fees, start=1):
        add("Service_Fee", SERVICE_KEY=key, SERVICE_TYPE=typ, SERVICE_DESC=desc, SERVICE_NAME=name,
            SERVICE_COMP=comp, SERVICE_SOURCE=source, SERVICE_RATE=rate)

    # -- Uses of funds (seeded from code list 5) ---------------------------------------------------------
    uses = {  # code -> (borrower, guaranteed loan, other funds)
        "1": (60000, 0, 0),
        "2": (150000, 1100000, 150000),
        "3": (90000, 560000, 0),
        "4": (50000, 150000, 0),
        "7": (25000, 40000, 0),
    }
    totals = {}
    grand = [0, 0, 0, 0]
    use_rows = []
    for key, (code, caption) in enumerate(code_list(5), start=1):
        a, g, o = uses.get(code, (0, 0, 0))
        row = dict(Loan_Use_Key=key, Loan_Type_Key=int(code), LOAN_TYPE=caption,
                   APPL_AMT=a, AGY_AMT=g, OTHER_AMT=o, TOTAL_AMT=a + g + o)
        use_rows.append(row)
        for i, v in enumerate((a, g, o, a + g + o)):
            grand[i] += v
    for row in use_rows:
        row["PERCENT_OF_TOTAL"] = row["TOTAL_AMT"] / grand[3]
        add("Loan_Use", **row)
    totals.update(FUND_TOTAL_BORR_CONT=grand[0], FUND_TOTAL_AGCY_FUNDS=grand[1],
                  FUND_TOTAL_OTHER_FUNDS=grand[2], FUND_TOTAL_TOTAL=grand[3],
                  FUND_PER_BORR_CONT=grand[0] / grand[3], FUND_PER_AGCY_FUNDS=grand[1] / grand[3],
                  FUND_PER_OTHER_FUNDS=grand[2] / grand[3])
    loan_amount = grand[1]

    # -- Collateral (seeded from code list 3) -----------------------------------------------------------
    coll = {  # code -> (value, value type, discount, prior lien, paid off)
        "1": (180000, "Appraised Value", 0.8, 0, "No"),
        "2": (1650000, "Appraised Value", 0.8, 310000, "No"),
        "3": (1240000, "Purchase Price / Invoice", 0.6, 95000, "No"),
        "4": (40000, "Book Value", 0.3, 0, "No"),
        "5": (410000, "Book Value", 0.7, 250000, "No"),
        "6": (520000, "Book Value", 0.4, 0, "No"),
    }
    sums = [0, 0, 0]
    for key, (code, caption) in enumerate(code_list(3), start=1):
        if code not in coll:
            add("Collateral", COLL_KEY=key, COLLATERAL_TYPE=caption)
            continue
        v, vt, d, lien, paid = coll[code]
        net = (v * d if d else v) if paid == "Yes" else (v * d - lien if d else v - lien)
        net = round(net, 2)
        add("Collateral", COLL_KEY=key, COLLATERAL_TYPE=caption, COLL_MARKET_VALUE=v, VALUE_TYPE=vt,
            DISCOUNT_FACTOR=d, COLL_LIEN=lien, PAID_WITH_AGY=paid, NET_COLLATERAL_VALUE=net)
        for i, x in enumerate((v, lien, net)):
            sums[i] += round(x)
    totals.update(COLL_VALUE=sums[0], COLL_PRIOR_LIENS=sums[1], COLL_NET_VALUE=sums[2],
                  LOAN_TO_VALUE=loan_amount / sums[2], COVERAGE=sums[2] / loan_amount)
    single("Totals", **totals)

    # -- Proposed financing --------------------------------------------------------------------------
    terms = [
        dict(LOAN_DESC="Guaranteed term loan - Cedar Valley Community Bank", LOAN_AMOUNT=1850000,
             LOAN_INTEREST=0.0775, VARIABLE_YN="Yes", BASE_TIED_TO="Published prime rate", BASE_RATE=0.0475,
             INTEREST_DAYS=365, LOAN_TERM=20, CALCULATIONS_YN="Yes", LOAN_AGY_YN=True,
             LENDER_SOURCE="Cedar Valley Community Bank", LIEN_POSITION="First", AMORT_YEARS=20,
             BALLOON_YN="No", FIRST_PAYMENT_DATE=D(2002, 10, 1), MATURITY_DATE=D(2022, 9, 1)),
        dict(LOAN_DESC="State economic development fund loan", LOAN_AMOUNT=150000, LOAN_INTEREST=0.04,
             VARIABLE_YN="No", INTEREST_DAYS=360, LOAN_TERM=10, CALCULATIONS_YN="Yes", LOAN_AGY_YN=False,
             LENDER_SOURCE="State Department of Commerce", LIEN_POSITION="Second", AMORT_YEARS=10,
             BALLOON_YN="No", FIRST_PAYMENT_DATE=D(2002, 10, 1), MATURITY_DATE=D(2012, 9, 1)),
        dict(LOAN_DESC="Revolving line of credit (renewal)", LOAN_AMOUNT=250000, LOAN_INTEREST=0.0825,
             VARIABLE_YN="Yes", BASE_TIED_TO="Published prime rate", BASE_RATE=0.0475, INTEREST_DAYS=365,
             LOAN_TERM=1, CALCULATIONS_YN="No", LOAN_AGY_YN=False,
             LENDER_SOURCE="Cedar Valley Community Bank", LIEN_POSITION="First on receivables",
             BALLOON_YN="Yes", MATURITY_DATE=D(2003, 6, 30)),
    ]
    for key, t in enumerate(terms, start=1):
        if t["CALCULATIONS_YN"] == "Yes":
            t["LOAN_PAYMENT"] = monthly_payment(t["LOAN_AMOUNT"], t["LOAN_INTEREST"], t["INTEREST_DAYS"],
                                                t["LOAN_TERM"])
        add("Loan_Term", LOAN_TERM_KEY=key, **t)

    # -- Debts: nine rows, one more than the form's eight lines --------------------------------------
    debts = [
        ("Cedar Valley Community Bank", 520000, 310000, D(1994, 5, 16), 0.0825, D(2009, 5, 16), 5046.12,
         "Monthly", "Yes", "First mortgage on plant"),
        ("Cedar Valley Community Bank", 250000, 184500, D(2001, 7, 1), 0.0775, D(2002, 6, 30), None,
         "Interest Only", "Yes", "Receivables and inventory"),
        ("Ridgeway Equipment Finance", 186000, 95000, D(1999, 2, 10), 0.089, D(2004, 2, 10), 3852.4,
         "Monthly", "Yes", "Plasma cutting table"),
        ("Northgate Leasing Corp.", 64000, 28750, D(2000, 9, 1), 0.095, D(2003, 9, 1), 2050,
         "Monthly", "Yes", "Forklifts (capital lease)"),
        ("Tri-County Credit Union", 31500, 17200, D(2000, 4, 20), 0.079, D(2004, 4, 20), 767.55,
         "Monthly", "Yes", "Delivery truck"),
        ("Tri-County Credit Union", 27800, 21950, D(2001, 11, 5), 0.0749, D(2005, 11, 5), 672.1,
         "Monthly", "Yes", "Service pickup"),
        ("Pell County Revolving Loan Fund", 75000, 38600, D(1997, 8, 1), 0.05, D(2004, 8, 1), 2370,
         "Quarterly", "Yes", "Second mortgage on plant"),
        ("Hartwell Steel Supply", 40000, 40000, D(2002, 1, 15), 0.06, D(2002, 12, 31), 10000,
         "Quarterly", "Yes", "Unsecured trade note"),
        ("Dana O'Neil", 60000, 60000, D(1996, 3, 1), 0.06, None, None,
         "On Demand", "Yes", "Shareholder loan, subordinated to bank debt"),
    ]
    for key, (cred, orig, bal, date, rate, mat, pay, sch, cur, sec) in enumerate(debts, start=1):
        add("Loan_Debt", LOAN_DEBT_KEY=key, CREDITOR=cred, ORI_LOAN_AMT=orig, LOAN_BALANCE=bal, LOAN_DATE=date,
            INT_RATE=rate, MATURE_DATE=mat, PAYMENT_AMT=pay, PAYMENT_SCH=sch, CURRENT_YN=cur, SECURITY=sec,
            PAID_WITH_LOAN_YN="No")

    # -- Environmental checklist (created from code list 4, every item "No" unless answered) --------
    answers = {"22": "UNKNOWN_BOX", "Item 1a": "YES_BOX", "Item 2": "YES_BOX"}
    for key, (code, caption) in enumerate(code_list(4), start=1):
        box = answers.get(code, "NO_BOX")
        add("ENV_INFO", ENV_INFO_KEY=key, ENV_KEY=code, ENV_TEXT=caption, YES_BOX=box == "YES_BOX",
            NO_BOX=box == "NO_BOX", UNKNOWN_BOX=box == "UNKNOWN_BOX", SHPO_DATE=D(2002, 4, 22))

    # -- Products, occupations (one key sequence), market areas and competitors --------------------
    products = [
        ("P", "Structural steel for farm and light industrial buildings", 3441, 1.85, "Pound", 2650000, 38,
         3400000, 52),
        ("P", "Replacement parts for agricultural equipment", 3523, 14.5, "Part", 1900000, 27, 2700000, 41),
        ("P", "Laser-cut and formed sheet metal components", 3469, 6.2, "Piece", 950000, 14, 1800000, 27),
        ("O", "Certified welder", None, None, None, 31200, 36, 33800, 50),
        ("O", "CNC machine and laser operator", None, None, None, 34500, 12, 36500, 24),
        ("O", "Shipping and receiving clerk", None, None, None, 24900, 4, 25800, 6),
    ]
    for key, (typ, name, sic, unit_value, unit, sale, emp, full_sale, full_emp) in enumerate(products, start=1):
        add("PRODUCT_OR_OCCUP", PROD_KEY=key, PROD_TYPE=typ, PROD_NAME=name, SIC_CODE=sic,
            UNIT_VALUE=unit_value, UNIT=unit, ANNUAL_SALE=sale, ANNUAL_EMP=emp, FULL_SALE=full_sale,
            FULL_EMP=full_emp)
    areas = [(1, "WI", 0.55), (1, "MN", 0.25), (1, "IA", 0.2),
             (2, "WI", 0.4), (2, "IL", 0.35), (2, "IA", 0.15), (2, "MN", 0.1),
             (3, "WI", 0.7), (3, "MI", 0.3)]
    for key, (prod, state, share) in enumerate(areas, start=1):
        add("PRODUCT_AREA", PRODUCT_AREA_KEY=key, PROD_KEY=prod, SALES_AREA=state, SALES_PERCENT=share)
    comps = [
        ("Badger Plains Steel Works", "88 Industrial Drive", "Fond du Lac", "WI", "54935"),
        ("Lakeshore Metalcraft", "3120 Harbor Avenue", "Green Harbor", "WI", "54301"),
        ("Prairie Iron & Machine", "1705 County Road J", "Mason City", "IA", "50401"),
    ]
    for key, (name, addr, city, state, zip_) in enumerate(comps, start=1):
        add("PRODUCT_COMP", PROD_COMP_KEY=key, COMP_NAME=name, COMP_ADDRESS=addr, COMP_CITY=city,
            COMP_STATE=state, COMP_ZIP=zip_)

    # -- Agency summary ------------------------------------------------------------------------------
    guarantee, fee_rate, jobs = 0.8, 0.02, 92
    guaranteed = loan_amount * guarantee
    single("AGCY_PROJ_SUMMARY",
           SERVICING_OFFICE="WI-APP",
           MANG_ABILITY_DESC=text(
               "Dana O'Neil has run the company since 1993 and has 24 years in metal fabrication. Peter",
               "Brandvold manages the shop floor and led the 1998 addition, which came in on budget.",
               "The controller, Luis Ocampo, keeps monthly statements that tie to the tax returns."),
           COMM_IMPACT_DESC="The project creates 28 jobs and keeps 64 in a county whose unemployment has run "
                            "above the state average for three years.",
           LEND_ANAYLSIS_DESC="The bank's spreadsheets cover five years and match the tax returns. The "
                              "sensitivity test at 15 percent lower sales is reasonable.",
           FIN_PROJECTIONS_DESC="Projected sales growth of 16 percent in the first year rests on two signed "
                                "supply contracts; later growth is modest.",
           FEAS_STUDY_DESC="No feasibility study needed for an expansion of an existing business; the "
                           "business plan was reviewed.",
           COLLATERAL_DESC="Discounted collateral covers the guaranteed loan 1.11 times. Personal guarantees "
                           "of the two majority owners add support.",
           EQUITY_DESC="Tangible balance sheet equity stays above 20 percent after the project.",
           SITE_VISIT_DESC=text("Visited 5/2/2002 with the lender.",
                                "Plant is clean and well run; the addition site is level, owned and served by "
                                "city water and sewer."),
           REPAYMENT_DESC="Historic funds available would have covered the new and the continuing debt service "
                          "1.36 to 1.80 times; projected coverage is 1.54 in the first full year and 1.85 in "
                          "the second. Credit reports show no late payments.",
           STRENGTHS_DESC=text("Long operating history and experienced owners.",
                               "Signed contracts for about half of the added capacity.",
                               "Strong collateral position."),
           WEAKNESS_DESC="Dependence on farm economy; two customers make up 30 percent of sales.",
           LEND_PLANS_DESC="Quarterly statements, annual site visits and yearly covenant tests are adequate.",
           RECOMMENDATION_DESC="Approval recommended with an 80 percent guarantee, subject to the conditions "
                               "listed in the conditional commitment.",
           PRIORITY_POINTS=45, GUARANTEE_RECOM=guarantee, JOBS=jobs,
           Date_Preapp_Received=D(2002, 4, 15), Date_Site_Visit=D(2002, 5, 2), Date_Appl_Received=D(2002, 5, 20),
           Last_Population=8400, LOAN_TO_JOB_RATIO=round(loan_amount / jobs, 4), Total_Loan_Amount=loan_amount,
           Guaranteed_Amount=guaranteed, FEE_RATE=fee_rate, NOTE_IR_GUARANTEED=0.0775,
           NOTE_IR_NOT_GUAR=0.0775, GUARANTEE_FEE=guaranteed * fee_rate, EFFECTIVE_IR=0.0775,
           APROVAL_DATE=D(2002, 6, 5), CLOSING_DATE=D(2002, 8, 30), MATURITY_DATE="9/1/2022",
           REPAYMENT_PERIOD="20 years", INTEREST_BASIS=365, IR_CODE=2, GUAR_PURPOSE_CODE=60,
           Labor_Clear="N/A", NO_Concur="No", State_Allot="Yes",
           Conditions=text(
               "1. EQUITY. Before closing the borrower will show tangible balance sheet equity of at least",
               "20 percent on a balance sheet no more than 90 days old.",
               "2. COLLATERAL. First mortgage on the Quarry Road plant and addition; first lien on all",
               "equipment bought with loan funds; assignment of life insurance on Dana O'Neil ($750,000)",
               "and Peter Brandvold ($400,000).",
               "3. GUARANTEES. Unconditional personal guarantees of Dana O'Neil and Peter Brandvold.",
               "4. OTHER FINANCING. The state economic development fund loan of $150,000 must close with",
               "or before this loan."),
           NUM_DAYS=90,
           SUBMISSION_CODE="1", RACE="6", SEX="3", VETERAN_STATUS="3", TYPE_OF_PAYMENT="1",
           BORR_HISTORY="1", SOURCE_OF_FUNDS="1", BORR_TYPE="3",
           PROPOSED_POLICY_ACTION="Guarantee of a $1,850,000 loan for the expansion of a metal fabrication "
                                  "plant in Ashby Mills.",
           NO_MAJOR_CR_IMPACT=text(
               "The project expands an existing plant on land the borrower already owns. No one is",
               "displaced, and the 28 new jobs will be advertised through the county job center.",
               "Census data for the county show no group that would be adversely affected."),
           OFFICE_LOCATION="Appleton Area Office, Business Programs",
           CR_IMPACT_YN="N",
           HOLDER_NAME="Great Lakes Mutual Life Insurance Company", HOLDER_ADDRESS="77 Commerce Plaza",
           HOLDER_CITY="Milwaukee", HOLDER_STATE="WI", HOLDER_ZIP="53202",
           OUTSTANDING_PRIN=1850000, GUAR_LOAN_OUTSTANDING=1850000 * guarantee, PERCENT_ASSIGNED=0.5,
           AMOUNT_ASSIGNED=1850000 * guarantee * 0.5, RETAINED_SER_FEE=0.005)

    add("AGCY_Notes", AGCY_NOTES_KEY=1, NOTE_NUM=1, Lend_Note_Num="CV-2002-0817A", Face_Amount=1200000,
        Per_of_Total=round(1200000 / 1850000, 6), Amount_Guaranteed=960000, ATTACHED_INSTRUMENT="Yes")
    add("AGCY_Notes", AGCY_NOTES_KEY=2, NOTE_NUM=2, Lend_Note_Num="CV-2002-0817B", Face_Amount=650000,
        Per_of_Total=round(650000 / 1850000, 6), Amount_Guaranteed=520000, ATTACHED_INSTRUMENT="No")
    add("AGCY_Other_Funds", OTHER_FUNDS_KEY=1, Source="State Department of Commerce",
        Type_of_Assist="Direct loan", Amount=150000, Rates_Terms="4.00% fixed, 10 years",
        Comment="Second mortgage on the addition")
    add("AGCY_Other_Funds", OTHER_FUNDS_KEY=2, Source="Owners' cash", Type_of_Assist="Equity",
        Amount=375000, Rates_Terms="None", Comment="Cash on hand, verified by bank statements")

    # -- Equity analysis (amounts in thousands) ------------------------------------------------------
    years = ["1999", "2000", "2001", "2002", "2003", "2004"]
    ca = [780, 840, 905, 960, 1050, 1140]
    nca = [1350, 1310, 1290, 1260, 3400, 3330]
    ia = [20, 18, 16, 14, 12, 10]
    cl = [520, 540, 560, 590, 640, 670]
    ncl = [900, 850, 800, 750, 2450, 2330]
    eq = {"InTang_Desc": "Goodwill from the 1996 purchase of the Brandvold parts line, amortized over 15 years."}
    for y in range(6):
        ta = ca[y] + nca[y] - ia[y]
        tl = cl[y] + ncl[y]
        e = ta - tl
        i = y + 1
        eq.update({f"Year_{i}": years[y], f"Curr_Assets_{i}": ca[y], f"Non_Curr_Assets_{i}": nca[y],
                   f"InTang_Assets_{i}": ia[y], f"Total_Assets_{i}": ta, f"Curr_Liab_{i}": cl[y],
                   f"Non_Curr_Liab_{i}": ncl[y], f"Total_Liab_{i}": tl, f"Equity_{i}": e,
                   f"Curr_Asset_Ratio_{i}": ca[y] / ta, f"Non_Curr_Asset_Ratio_{i}": nca[y] / ta,
                   f"Total_Asset_Ratio_{i}": 1.0, f"Curr_Liab_Ratio_{i}": cl[y] / ta,
                   f"Non_Curr_Liab_Ratio_{i}": ncl[y] / ta, f"Total_Liab_Ratio_{i}": tl / ta,
                   f"Equity_Ratio_{i}": e / ta})
    eq.update(Curr_Assets_RMA=0.452, Non_Curr_Assets_RMA=0.548, Total_Assets_RMA=1.0, Curr_Liab_RMA=0.318,
              Non_Curr_Liab_RMA=0.287, Total_Liab_RMA=0.605, Equity_RMA=0.395)
    single("AGCY_Equity", **eq)

    # -- Repayment analysis (amounts in thousands) ---------------------------------------------------
    rev = [4800, 5100, 5450, 5700, 6300, 7000]
    cgs = [3600, 3800, 4040, 4220, 4700, 5180]
    opx = [840, 880, 930, 960, 1050, 1120]
    dep = [95, 98, 101, 104, 180, 185]
    intr = [92, 88, 84, 80, 215, 205]
    loc = [14, 15, 16, 17, 18, 18]
    rent = [24, 24, 24, 24, 0, 0]
    qv = [181] * 6  # the guaranteed loan's yearly payments, set against every year
    other = [230, 225, 220, 215, 420, 400]
    fe = {"Other_Desc": "Equipment rent"}
    for y in range(6):
        i = y + 1
        gp = rev[y] - cgs[y]
        np_ = gp - opx[y]
        fa = np_ + rent[y] + dep[y] + intr[y] - loc[y]
        ds = qv[y] + other[y]
        fe.update({f"Year{i}": years[y], f"Gross_Revenue_{i}": rev[y], f"CGS_{i}": cgs[y],
                   f"Gross_Profit_{i}": gp, f"Operating_{i}": opx[y], f"Net_Profit_{i}": np_,
                   f"Dep_{i}": dep[y], f"Int_{i}": intr[y], f"LOCInt_{i}": loc[y], f"Rent_{i}": rent[y],
                   f"Funds_Avail_{i}": fa, f"QV_DS_{i}": qv[y], f"Other_DS_{i}": other[y], f"Tot_DS_{i}": ds,
                   f"Margin_{i}": fa - ds, f"Coverage_{i}": fa / ds if ds > 0 else 0,
                   f"Gross_Profit_Ratio_{i}": gp / rev[y], f"Net_Profit_Ratio_{i}": np_ / rev[y],
                   f"Funds_Avail_Ratio_{i}": fa / rev[y]})
    fe.update(Gross_Profit_RMA=0.238, Net_Profit_RMA=0.041, Funds_Avail_Profit_RMA=0.082)
    single("AGCY_Feasibility", **fe)

    # -- Attachments: the full texts of the two fields that hold "ATTACHMENT" ------------------------
    plan = text(
        "Cedar Valley Community Bank will service this loan from its main office in Ashby Mills. Marcus "
        "Whitfield, Vice President of Commercial Lending, is the loan officer of record, and a second "
        "commercial officer is assigned as backup so that the account is never without coverage.",
        "",
        "Field inspections. During construction the bank's construction inspector will visit the site "
        "before each draw, and no funds will be advanced without an inspection report, lien waivers from "
        "the contractor and subcontractors, and the architect's certificate of work in place. After "
        "completion the loan officer will visit the plant at least once a year and will also inspect the "
        "equipment bought with loan funds against the serial numbers listed in the security agreement.",
        "",
        "Interim statements. The borrower will send quarterly internal financial statements within 45 days "
        "of each quarter end, together with an aging of receivables and payables and a summary of "
        "inventory. The bank will compare each quarter with the budget and will ask for an explanation of "
        "any variance of more than 10 percent.",
        "",
        "Annual audits and credit analysis. Year-end statements reviewed by an independent accountant are "
        "due within 120 days of the fiscal year end, with the corporate tax return and personal financial "
        "statements of both guarantors. The bank's credit department will spread the statements, test the "
        "debt service coverage and leverage covenants, update the risk rating and send a copy of its "
        "analysis to the agency each year.",
        "",
        "Other servicing. Insurance certificates are tracked by the bank's collateral department; property "
        "taxes are confirmed paid each year; the bank will tell the agency at once of any payment more than "
        "30 days past due, any covenant default, or any change of ownership.")
    assert count_lines(plan) > 10, "the servicing plan should run well past ten printed lines"
    add("X_attachments", descKey=2, formID=1, duplicateNum=0, memo=plan)
    withdrawn = text(
        "Yes. Two competitors have left our market area in the last two years:",
        "1. Kettle River Welding of Brandon closed in June 2001 when its owner retired; no buyer was found "
        "and its customers, mostly dairy farms, now come to us and to Badger Plains Steel Works.",
        "2. Midstate Ag Parts stopped making replacement parts in early 2002 to concentrate on selling new "
        "equipment. It now buys parts from outside suppliers, and we quote on that work.",
        "Neither closing was caused by this project, and the expansion will not draw work away from any "
        "plant in another area.")
    add("X_attachments", descKey=3, formID=2, duplicateNum=0, memo=withdrawn)
    assert count_lines(withdrawn) > 5
    return rows


# ---------------------------------------------------------------- writing and reading back

def value_text(value, decl):
    base = decl.split()[0]
    base = re.sub(r"\(.*", "", base)
    if base in ("TEXT", "LONGTEXT", "CHAR"):
        assert isinstance(value, str), (value, decl)
        return value.replace("\r\n", "|CR|")
    if base == "DATETIME":
        assert isinstance(value, dt.date), (value, decl)
        return f"{value.month}/{value.day}/{value.year}"
    if base == "BOOLEAN":
        assert isinstance(value, bool), (value, decl)
        return "True" if value else "False"
    assert isinstance(value, (int, float)) and not isinstance(value, bool), (value, decl)
    if isinstance(value, float):
        if value.is_integer():
            return str(int(value))
        s = repr(round(value, 10))
        assert "e" not in s and "E" not in s, s
        return s
    return str(value)


def write(tables, schema, rows):
    lines = []
    for t in tables:
        assert t in rows and rows[t], f"table {t} has no row in the sample"
    for t in rows:
        assert t in schema, f"unknown table {t}"
    for t in tables:
        cols = schema[t]
        names = [c for c, _ in cols]
        keys = [c for c, decl in cols if decl.endswith("ROW_KEY")]
        assert len(keys) <= 1
        key = keys[0] if keys else None
        if key is None:
            assert len(rows[t]) == 1, f"single-row table {t} with several rows"
        ordered = sorted(rows[t], key=lambda r: r[key]) if key else rows[t]
        for row in ordered:
            for c in row:
                assert c in names, f"unknown column {t}.{c}"
            number = row[key] if key else 1
            assert -32768 <= number <= 32767
            order = ([key] if key else []) + [c for c in names if c != key]
            for c in order:
                v = row.get(c)
                if v is None:
                    continue
                s = value_text(v, dict(cols)[c])
                if s == "":
                    continue
                assert "\t" not in s and "\n" not in s and "\r" not in s, (t, c)
                lines.append(f"{t}\t{c}\t{number}\t{s}")
    return "".join(l + "\r\n" for l in lines)


def read_back(data, tables, schema):
    """Restores the file the way the program does (first line of a row inserts it) and writes it again."""
    db = sqlite3.connect(":memory:")
    with open(os.path.join(SCHEMA, "guar.sql"), encoding="utf-8") as f:
        db.executescript(f.read())
    decl = {t: dict(schema[t]) for t in tables}
    key = {t: next((c for c, d in schema[t] if d.endswith("ROW_KEY")), None) for t in tables}
    for line in data.split("\r\n")[:-1]:
        t, c, n, v = line.split("\t", 3)
        n = int(n)
        d = decl[t][c].split()[0]
        if d.startswith(("TEXT", "LONGTEXT", "CHAR")):
            v = v.replace("|CR|", "\r\n")
        elif d == "DATETIME":
            m, dd, y = (int(x) for x in v.split("/"))
            v = D(y, m, dd).isoformat()
        elif d == "BOOLEAN":
            v = 1 if v == "True" else 0
        k = key[t]
        exists = db.execute(f'SELECT COUNT(*) FROM "{t}"' + (f' WHERE "{k}" = ?' if k else ""),
                            (n,) if k else ()).fetchone()[0]
        if exists:
            if c != k:
                db.execute(f'UPDATE "{t}" SET "{c}" = ?' + (f' WHERE "{k}" = ?' if k else ""),
                           (v, n) if k else (v,))
        elif k is None:
            db.execute(f'INSERT INTO "{t}" ("{c}") VALUES (?)', (v,))
        elif c == k:
            db.execute(f'INSERT INTO "{t}" ("{k}") VALUES (?)', (n,))
        else:
            db.execute(f'INSERT INTO "{t}" ("{c}", "{k}") VALUES (?, ?)', (v, n))
    rows = {}
    for t in tables:
        names = [c for c, _ in schema[t]]
        for r in db.execute(f'SELECT * FROM "{t}"'):
            row = {}
            for c, v in zip(names, r):
                d = decl[t][c].split()[0]
                if v is None:
                    continue
                if d == "DATETIME":
                    v = D.fromisoformat(v)
                elif d == "BOOLEAN":
                    v = bool(v)
                elif d.startswith(("TEXT", "LONGTEXT", "CHAR")):
                    v = str(v)
                row[c] = v
            rows.setdefault(t, []).append(row)
    return write(tables, schema, rows)


def main():
    tables, schema = load_schema()
    rows = build()
    data = write(tables, schema, rows)
    again = read_back(data, tables, schema)
    if again != data:
        sys.exit("the written file does not read back to the same values")
    with open(OUT, "wb") as f:
        f.write(data.encode("cp1252"))
    print(f"{OUT}: {data.count(chr(10))} lines, {len(tables)} tables")


if __name__ == "__main__":
    main()
