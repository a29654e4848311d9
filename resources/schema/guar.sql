-- Working database (guar.db): the open project's rows.
-- Table order here is the table order of the database and of project files.
-- Column order is significant: some code copies columns by position.
-- Single-row tables carry no row key; every list table has exactly one ROW_KEY column.

-- One row per project: general project facts, equity, receivables, company answers,
-- agreement dates and the section marks.
CREATE TABLE Project (
  PROJ_PURPOSE TEXT(255),
  PROJ_LOAN_AMT CURRENCY,
  ENTR_START_DATE TEXT(50),
  SIC_NO TEXT(4),
  LABOR_FILE_NO TEXT(20),
  FRANCHISE_YN TEXT(1),
  SUBSIDIARY_OF TEXT(100),
  BENEFIT_TO TEXT(255),
  BUS_TYPE_KEY TEXT(10),
  BUS_TYPE_DESC TEXT(50),
  Num_Employees SMALLINT,
  JOBS_CREATED INTEGER,
  JOBS_SAVED INTEGER,
  AVG_WAGE CURRENCY,
  EXPAND_YN SMALLINT,
  TRANSFER_YN SMALLINT,
  NEW_BRANCH SMALLINT,
  REFINANCE_YN SMALLINT,
  OTHER_YN SMALLINT,
  PROJ_OTHER_DESC TEXT(50),
  PROJ_CITY TEXT(35),
  PROJ_STATE TEXT(2),
  PROJ_COUNTY TEXT(35),
  PROJ_POPL INTEGER,
  -- equity (equity and collateral screen)
  EQUITY_COMMON_STOCK CURRENCY,
  EQUITY_PREF_STOCK CURRENCY,
  EQUITY_RET_EARNINGS CURRENCY,
  EQUITY_CPTL_SURPLUS CURRENCY,
  EQUITY_OTHER CURRENCY,
  EQUITY_TOTAL CURRENCY,
  -- receivables (debts screen)
  BALANCE_DATE DATETIME,
  RECIV_SELLING_TERM SMALLINT,
  RECIV_OTHER_DESC TEXT(100),
  RECIV_AMT_30_DAY CURRENCY,
  RECIV_AMT_60_DAY CURRENCY,
  RECIV_AMT_90_DAY CURRENCY,
  RECIV_AMT_90PLUS_DAY CURRENCY,
  -- competition and location answers (other company information)
  -- the four long answers may hold ATTACHMENT or a text padded with line breaks so LONGTEXT
  COMP_WITHDRAW_DESC_10B LONGTEXT,
  COMP_NEW_ENTRY_DESC_10C LONGTEXT,
  COMP_ITEM11_CHECK TEXT(1),
  COMP_LOCATION_DESC_11B LONGTEXT,
  COMP_OPERATION_DESC_11B LONGTEXT,
  COMP_ATTACH_PAGES_11C TEXT(5),
  -- project summary and certificate of incumbency
  PROJ_CONG_DISTRICT TEXT(5),
  DATE_LOAN_NOTE_GUAR DATETIME,
  DATE_LENDER_AGREE DATETIME,
  DATE_ASSIGN_AGREE DATETIME,
  -- section marks of the main menu: CHECK_i for section i (0 or 2 none / 1 question mark / 3 check mark)
  CHECK_0 TINYINT,
  CHECK_1 TINYINT,
  CHECK_2 TINYINT,
  CHECK_3 TINYINT,
  CHECK_4 TINYINT,
  CHECK_5 TINYINT,
  CHECK_6 TINYINT,
  CHECK_7 TINYINT,
  CHECK_8 TINYINT,
  CHECK_9 TINYINT,
  CHECK_10 TINYINT,
  CHECK_11 TINYINT,
  CHECK_12 TINYINT,
  CHECK_13 TINYINT,
  CHECK_14 TINYINT,
  CHECK_15 TINYINT,
  CHECK_16 TINYINT,
  CHECK_17 TINYINT,
  CHECK_18 TINYINT,
  CHECK_19 TINYINT,
  CHECK_20 TINYINT,
  CHECK_21 TINYINT
);

-- One row per project. 25 columns; the saved-borrower list in global.db repeats them
-- in this order after BORR_KEY (copied by position).
CREATE TABLE Borrower (
  BORR_NAME TEXT(100),
  BORR_ADDRESS TEXT(50),
  BORR_CITY TEXT(35),
  BORR_COUNTY TEXT(35),
  BORR_STATE TEXT(2),
  BORR_ZIP TEXT(10),
  BORR_PHONE TEXT(14),
  BORR_ID_TYPE TEXT(1),
  BORR_TAX_ID TEXT(11),
  BORR_CONTACT_NAME TEXT(50),
  BORR_CONTACT_TITLE TEXT(50),
  BORR_CONTACT_PHONE TEXT(14),
  BORR_CONTACT_EXT TEXT(64),
  MARITAL_STATUS TEXT(1),
  VETERAN_YN TEXT(1),
  BANKRUPT_YN TEXT(1),
  STATE_CODE TEXT(2),
  COUNTY_CODE TEXT(3),
  BORR_FAX TEXT(14),
  BORR_EMAIL TEXT(100),
  BORR_CONTACT_EMAIL TEXT(100),
  BORR_MAIL_ADDRESS TEXT(100),
  BORR_STATE_ORGANIZED TEXT(2),
  BORR_DATE_ORGANIZED DATETIME,
  BORR_DUNS_NO TEXT(11)
);

-- One row per project. 21 columns; the saved-lender list in global.db repeats them
-- in this order after Lend_Key (copied by position).
CREATE TABLE Lender (
  LEND_TAX_ID TEXT(10),
  LEND_NAME TEXT(100),
  LEND_ADDRESS TEXT(50),
  LEND_CITY TEXT(35),
  LEND_STATE TEXT(2),
  LEND_ZIP TEXT(10),
  LEND_SUPERVISION TEXT(100),
  LEND_CONTACT_NAME TEXT(50),
  LEND_CONTACT_TITLE TEXT(50),
  LEND_CONTACT_PHONE TEXT(50),
  LEND_CONTACT_EXT TEXT(4),
  LENDER_TYPE_CODE TEXT(10),
  LEND_PROGRAM TEXT(1),
  LEND_CONG_DISTRICT SMALLINT,
  LEND_COUNTY TEXT(35),
  LEND_FAX TEXT(14),
  LEND_EMAIL TEXT(100),
  LEND_CONTACT_EMAIL TEXT(100),
  LEND_BRANCH TEXT(100),
  LEND_AGCY_ID TEXT(20),
  LEND_TOTAL_ASSETS CURRENCY
);

-- Other guaranteed loans made by the lender: the key, then five data columns
-- (the global copy keeps them in this order after its key and Lend_Key).
CREATE TABLE Lender_Prev_Loans (
  PREV_LOAN_KEY INTEGER ROW_KEY,
  BORR_NAME TEXT(100),
  PROGRAM_TYPE TEXT(50),
  FULL_LOAN_AMT CURRENCY,
  GUAR_LOAN_AMT CURRENCY,
  CLOSING_DATE DATETIME
);

-- Lender's people with an identity of interest in the project.
CREATE TABLE LENDER_PROJ_RELATION (
  PROJ_REL_KEY INTEGER ROW_KEY,
  RELATION_NAME TEXT(100),
  RELATION_TITLE TEXT(100),
  RELATION_INT TEXT(255)
);

-- Key people (MGMT_INSURANCE 'KEY') and life-insured key employees ('LIFE').
-- The 12 columns after the key fill the transfer slots in this order; the second one
-- (MGMT_NAME) is the line that carries the overflow notice on both forms.
CREATE TABLE Proj_Mgmt (
  PROJ_MGMT_KEY INTEGER ROW_KEY,
  MGMT_INSURANCE TEXT(4),
  MGMT_NAME TEXT(100),
  MGMT_TITLE TEXT(50),
  MGMT_RACE TEXT(50),
  MGMT_SEX TEXT(20),
  CITIZEN_YN TEXT(3),
  MGMT_COMP CURRENCY,
  MGMT_OWNERSHIP DOUBLE,
  MGMT_NET_WORTH CURRENCY,
  MGMT_GUAR_YN TEXT(3),
  INSURANCE_AMT CURRENCY,
  ASSIGN_YN TEXT(3)
);

-- One row per project: the lender's statements about the requested guarantee.
CREATE TABLE Loan (
  GUARANTEE_REQ_7 DOUBLE,
  LIMIT_YN_6 TEXT(1),
  GUARANTEE_PURPOSE_8 LONGTEXT,
  SERVICE_PLAN_11 LONGTEXT
);

-- Professional service fees (SERVICE_TYPE 'B') and lender fees ('L').
-- The 6 columns after the key fill the transfer slots in this order, beginning with
-- SERVICE_TYPE; the second one (SERVICE_DESC, used by both screens) carries the overflow notice.
CREATE TABLE Service_Fee (
  SERVICE_KEY INTEGER ROW_KEY,
  SERVICE_TYPE TEXT(1),
  SERVICE_DESC TEXT(100),
  SERVICE_NAME TEXT(100),
  SERVICE_COMP CURRENCY,
  SERVICE_SOURCE TEXT(100),
  SERVICE_RATE DOUBLE
);

-- Uses of funds, seeded from code list 5. Columns three to eight fill the transfer slots.
CREATE TABLE Loan_Use (
  Loan_Use_Key SMALLINT ROW_KEY,
  Loan_Type_Key INTEGER,
  LOAN_TYPE TEXT(100),
  APPL_AMT CURRENCY,
  AGY_AMT CURRENCY,
  OTHER_AMT CURRENCY,
  TOTAL_AMT CURRENCY,
  PERCENT_OF_TOTAL DOUBLE
);

-- One row per project: collateral totals and funding totals.
CREATE TABLE Totals (
  COLL_VALUE CURRENCY,
  COLL_PRIOR_LIENS CURRENCY,
  COLL_NET_VALUE CURRENCY,
  LOAN_TO_VALUE DOUBLE,
  COVERAGE DOUBLE,
  FUND_TOTAL_BORR_CONT CURRENCY,
  FUND_TOTAL_AGCY_FUNDS CURRENCY,
  FUND_TOTAL_OTHER_FUNDS CURRENCY,
  FUND_TOTAL_TOTAL CURRENCY,
  FUND_PER_BORR_CONT DOUBLE,
  FUND_PER_AGCY_FUNDS DOUBLE,
  FUND_PER_OTHER_FUNDS DOUBLE,
  DS_BEFORE_REFIN CURRENCY,
  DS_AFTER_REFIN CURRENCY,
  DS_SAVINGS CURRENCY,
  DS_COMMENTS LONGTEXT
);

-- Collateral offered, one row per type from code list 3.
CREATE TABLE Collateral (
  COLL_KEY INTEGER ROW_KEY,
  COLLATERAL_TYPE TEXT(100),
  COLL_MARKET_VALUE CURRENCY,
  VALUE_TYPE TEXT(50),
  DISCOUNT_FACTOR DOUBLE,
  COLL_LIEN CURRENCY,
  PAID_WITH_AGY TEXT(3),
  NET_COLLATERAL_VALUE CURRENCY
);

-- Proposed financing. The 17 columns after the key fill the transfer slots in this
-- order; the first (LOAN_DESC) carries the overflow notice.
CREATE TABLE Loan_Term (
  LOAN_TERM_KEY INTEGER ROW_KEY,
  LOAN_DESC TEXT(100),
  LOAN_AMOUNT CURRENCY,
  LOAN_INTEREST DOUBLE,
  VARIABLE_YN TEXT(3),
  BASE_TIED_TO TEXT(50),
  BASE_RATE DOUBLE,
  INTEREST_DAYS INTEGER,
  LOAN_TERM SMALLINT,
  CALCULATIONS_YN TEXT(3),
  LOAN_PAYMENT CURRENCY,
  LOAN_AGY_YN BOOLEAN,
  LENDER_SOURCE TEXT(100),
  LIEN_POSITION TEXT(20),
  AMORT_YEARS SMALLINT,
  BALLOON_YN TEXT(3),
  FIRST_PAYMENT_DATE DATETIME,
  MATURITY_DATE DATETIME
);

-- Installment debts, contracts and mortgages; the 11 columns after the key are the
-- transfer slot layout.
CREATE TABLE Loan_Debt (
  LOAN_DEBT_KEY INTEGER ROW_KEY,
  CREDITOR TEXT(100),
  ORI_LOAN_AMT CURRENCY,
  LOAN_BALANCE CURRENCY,
  LOAN_DATE DATETIME,
  INT_RATE DOUBLE,
  MATURE_DATE DATETIME,
  PAYMENT_AMT CURRENCY,
  PAYMENT_SCH TEXT(30),
  CURRENT_YN TEXT(3),
  SECURITY TEXT(100),
  PAID_WITH_LOAN_YN TEXT(3)
);

-- Environmental checklist, one row per entry of code list 4 (key 34 is "Item 2").
CREATE TABLE ENV_INFO (
  ENV_INFO_KEY INTEGER ROW_KEY,
  ENV_KEY TEXT(10),
  ENV_TEXT TEXT(255),
  YES_BOX BOOLEAN,
  NO_BOX BOOLEAN,
  UNKNOWN_BOX BOOLEAN,
  SHPO_DATE DATETIME
);

-- Products ('P') and occupations ('O'); column order is the transfer slot order.
CREATE TABLE PRODUCT_OR_OCCUP (
  PROD_KEY INTEGER ROW_KEY,
  PROD_TYPE TEXT(1),
  PROD_NAME TEXT(100),
  SIC_CODE INTEGER,
  UNIT_VALUE CURRENCY,
  UNIT TEXT(20),
  ANNUAL_SALE CURRENCY,
  ANNUAL_EMP INTEGER,
  FULL_SALE CURRENCY,
  FULL_EMP INTEGER
);

-- States where a product is sold, with their share of its sales.
CREATE TABLE PRODUCT_AREA (
  PRODUCT_AREA_KEY INTEGER ROW_KEY,
  PROD_KEY INTEGER,
  SALES_AREA TEXT(50),
  SALES_PERCENT DOUBLE
);

-- Principal competitors.
CREATE TABLE PRODUCT_COMP (
  PROD_COMP_KEY INTEGER ROW_KEY,
  COMP_NAME TEXT(100),
  COMP_ADDRESS TEXT(100),
  COMP_CITY TEXT(35),
  COMP_STATE TEXT(2),
  COMP_ZIP TEXT(10)
);

-- One row per project: the agency's summary, discussions, conditions, closing and
-- civil-rights data, and the assignment figures.
CREATE TABLE AGCY_PROJ_SUMMARY (
  SERVICING_OFFICE TEXT(10),
  -- the thirteen discussion topics must stay the 2nd to 14th columns in this order
  MANG_ABILITY_DESC LONGTEXT,
  COMM_IMPACT_DESC LONGTEXT,
  LEND_ANAYLSIS_DESC LONGTEXT,
  FIN_PROJECTIONS_DESC LONGTEXT,
  FEAS_STUDY_DESC LONGTEXT,
  COLLATERAL_DESC LONGTEXT,
  EQUITY_DESC LONGTEXT,
  SITE_VISIT_DESC LONGTEXT,
  REPAYMENT_DESC LONGTEXT,
  STRENGTHS_DESC LONGTEXT,
  WEAKNESS_DESC LONGTEXT,
  LEND_PLANS_DESC LONGTEXT,
  RECOMMENDATION_DESC LONGTEXT,
  -- basic information
  PRIORITY_POINTS SMALLINT,
  GUARANTEE_RECOM DOUBLE,
  JOBS INTEGER,
  Date_Preapp_Received DATETIME,
  Date_Site_Visit DATETIME,
  Date_Appl_Received DATETIME,
  Last_Population INTEGER,
  LOAN_TO_JOB_RATIO CURRENCY,
  Total_Loan_Amount CURRENCY,
  Guaranteed_Amount CURRENCY,
  FEE_RATE DOUBLE,
  NOTE_IR_GUARANTEED DOUBLE,
  NOTE_IR_NOT_GUAR DOUBLE,
  GUARANTEE_FEE CURRENCY,
  EFFECTIVE_IR DOUBLE,
  APROVAL_DATE DATETIME,
  CLOSING_DATE DATETIME,
  MATURITY_DATE TEXT(30),
  REPAYMENT_PERIOD TEXT(30),
  INTEREST_BASIS SMALLINT,
  IR_CODE SMALLINT,
  GUAR_PURPOSE_CODE SMALLINT,
  Labor_Clear TEXT(3),
  NO_Concur TEXT(3),
  State_Allot TEXT(3),
  -- conditional commitment
  Conditions LONGTEXT,
  NUM_DAYS INTEGER,
  -- loan closing and civil rights (coded columns hold the code number as text)
  SUBMISSION_CODE TEXT(10),
  RACE TEXT(10),
  SEX TEXT(10),
  VETERAN_STATUS TEXT(10),
  TYPE_OF_PAYMENT TEXT(10),
  BORR_HISTORY TEXT(10),
  SOURCE_OF_FUNDS TEXT(10),
  BORR_TYPE TEXT(10),
  PROPOSED_POLICY_ACTION LONGTEXT,
  NO_MAJOR_CR_IMPACT LONGTEXT,
  MAJOR_CR_IMPACT_A LONGTEXT,
  MAJOR_CR_IMPACT_B LONGTEXT,
  OFFICE_LOCATION TEXT(100),
  -- conclusion: Y major impact / N no major impact (3 wide so older Yes/No values still load)
  CR_IMPACT_YN TEXT(3),
  -- assignment guarantee agreement
  HOLDER_NAME TEXT(100),
  HOLDER_ADDRESS TEXT(100),
  HOLDER_CITY TEXT(100),
  HOLDER_STATE TEXT(2),
  HOLDER_ZIP TEXT(10),
  OUTSTANDING_PRIN CURRENCY,
  GUAR_LOAN_OUTSTANDING CURRENCY,
  PERCENT_ASSIGNED DOUBLE,
  AMOUNT_ASSIGNED CURRENCY,
  RETAINED_SER_FEE DOUBLE
);

-- Promissory notes to be guaranteed; the 6 columns after the key fill the notes transfer table.
CREATE TABLE AGCY_Notes (
  AGCY_NOTES_KEY INTEGER ROW_KEY,
  NOTE_NUM SMALLINT,
  Lend_Note_Num TEXT(30),
  Face_Amount CURRENCY,
  Per_of_Total DOUBLE,
  Amount_Guaranteed CURRENCY,
  ATTACHED_INSTRUMENT TEXT(3)
);

-- Other sources of funds.
CREATE TABLE AGCY_Other_Funds (
  OTHER_FUNDS_KEY INTEGER ROW_KEY,
  Source TEXT(100),
  Type_of_Assist TEXT(50),
  Amount CURRENCY,
  Rates_Terms TEXT(100),
  Comment TEXT(255)
);

-- One row per project: balance sheets for six years (amounts in thousands, ratios as
-- fractions of total assets, RMA benchmarks as fractions).
CREATE TABLE AGCY_Equity (
  Year_1 TEXT(20),
  Year_2 TEXT(20),
  Year_3 TEXT(20),
  Year_4 TEXT(20),
  Year_5 TEXT(20),
  Year_6 TEXT(20),
  Curr_Assets_1 CURRENCY,
  Curr_Assets_2 CURRENCY,
  Curr_Assets_3 CURRENCY,
  Curr_Assets_4 CURRENCY,
  Curr_Assets_5 CURRENCY,
  Curr_Assets_6 CURRENCY,
  Non_Curr_Assets_1 CURRENCY,
  Non_Curr_Assets_2 CURRENCY,
  Non_Curr_Assets_3 CURRENCY,
  Non_Curr_Assets_4 CURRENCY,
  Non_Curr_Assets_5 CURRENCY,
  Non_Curr_Assets_6 CURRENCY,
  InTang_Assets_1 CURRENCY,
  InTang_Assets_2 CURRENCY,
  InTang_Assets_3 CURRENCY,
  InTang_Assets_4 CURRENCY,
  InTang_Assets_5 CURRENCY,
  InTang_Assets_6 CURRENCY,
  Total_Assets_1 CURRENCY,
  Total_Assets_2 CURRENCY,
  Total_Assets_3 CURRENCY,
  Total_Assets_4 CURRENCY,
  Total_Assets_5 CURRENCY,
  Total_Assets_6 CURRENCY,
  Curr_Liab_1 CURRENCY,
  Curr_Liab_2 CURRENCY,
  Curr_Liab_3 CURRENCY,
  Curr_Liab_4 CURRENCY,
  Curr_Liab_5 CURRENCY,
  Curr_Liab_6 CURRENCY,
  Non_Curr_Liab_1 CURRENCY,
  Non_Curr_Liab_2 CURRENCY,
  Non_Curr_Liab_3 CURRENCY,
  Non_Curr_Liab_4 CURRENCY,
  Non_Curr_Liab_5 CURRENCY,
  Non_Curr_Liab_6 CURRENCY,
  Total_Liab_1 CURRENCY,
  Total_Liab_2 CURRENCY,
  Total_Liab_3 CURRENCY,
  Total_Liab_4 CURRENCY,
  Total_Liab_5 CURRENCY,
  Total_Liab_6 CURRENCY,
  Equity_1 CURRENCY,
  Equity_2 CURRENCY,
  Equity_3 CURRENCY,
  Equity_4 CURRENCY,
  Equity_5 CURRENCY,
  Equity_6 CURRENCY,
  Curr_Asset_Ratio_1 DOUBLE,
  Curr_Asset_Ratio_2 DOUBLE,
  Curr_Asset_Ratio_3 DOUBLE,
  Curr_Asset_Ratio_4 DOUBLE,
  Curr_Asset_Ratio_5 DOUBLE,
  Curr_Asset_Ratio_6 DOUBLE,
  Non_Curr_Asset_Ratio_1 DOUBLE,
  Non_Curr_Asset_Ratio_2 DOUBLE,
  Non_Curr_Asset_Ratio_3 DOUBLE,
  Non_Curr_Asset_Ratio_4 DOUBLE,
  Non_Curr_Asset_Ratio_5 DOUBLE,
  Non_Curr_Asset_Ratio_6 DOUBLE,
  Total_Asset_Ratio_1 DOUBLE,
  Total_Asset_Ratio_2 DOUBLE,
  Total_Asset_Ratio_3 DOUBLE,
  Total_Asset_Ratio_4 DOUBLE,
  Total_Asset_Ratio_5 DOUBLE,
  Total_Asset_Ratio_6 DOUBLE,
  Curr_Liab_Ratio_1 DOUBLE,
  Curr_Liab_Ratio_2 DOUBLE,
  Curr_Liab_Ratio_3 DOUBLE,
  Curr_Liab_Ratio_4 DOUBLE,
  Curr_Liab_Ratio_5 DOUBLE,
  Curr_Liab_Ratio_6 DOUBLE,
  Non_Curr_Liab_Ratio_1 DOUBLE,
  Non_Curr_Liab_Ratio_2 DOUBLE,
  Non_Curr_Liab_Ratio_3 DOUBLE,
  Non_Curr_Liab_Ratio_4 DOUBLE,
  Non_Curr_Liab_Ratio_5 DOUBLE,
  Non_Curr_Liab_Ratio_6 DOUBLE,
  Total_Liab_Ratio_1 DOUBLE,
  Total_Liab_Ratio_2 DOUBLE,
  Total_Liab_Ratio_3 DOUBLE,
  Total_Liab_Ratio_4 DOUBLE,
  Total_Liab_Ratio_5 DOUBLE,
  Total_Liab_Ratio_6 DOUBLE,
  Equity_Ratio_1 DOUBLE,
  Equity_Ratio_2 DOUBLE,
  Equity_Ratio_3 DOUBLE,
  Equity_Ratio_4 DOUBLE,
  Equity_Ratio_5 DOUBLE,
  Equity_Ratio_6 DOUBLE,
  Curr_Assets_RMA DOUBLE,
  Non_Curr_Assets_RMA DOUBLE,
  Total_Assets_RMA DOUBLE,
  Curr_Liab_RMA DOUBLE,
  Non_Curr_Liab_RMA DOUBLE,
  Total_Liab_RMA DOUBLE,
  Equity_RMA DOUBLE,
  InTang_Desc LONGTEXT
);

-- One row per project: income statements for six years and debt-service coverage
-- (amounts in thousands, ratios as fractions of gross revenue, coverage as a multiple).
CREATE TABLE AGCY_Feasibility (
  Year1 TEXT(20),
  Year2 TEXT(20),
  Year3 TEXT(20),
  Year4 TEXT(20),
  Year5 TEXT(20),
  Year6 TEXT(20),
  Gross_Revenue_1 CURRENCY,
  Gross_Revenue_2 CURRENCY,
  Gross_Revenue_3 CURRENCY,
  Gross_Revenue_4 CURRENCY,
  Gross_Revenue_5 CURRENCY,
  Gross_Revenue_6 CURRENCY,
  CGS_1 CURRENCY,
  CGS_2 CURRENCY,
  CGS_3 CURRENCY,
  CGS_4 CURRENCY,
  CGS_5 CURRENCY,
  CGS_6 CURRENCY,
  Gross_Profit_1 CURRENCY,
  Gross_Profit_2 CURRENCY,
  Gross_Profit_3 CURRENCY,
  Gross_Profit_4 CURRENCY,
  Gross_Profit_5 CURRENCY,
  Gross_Profit_6 CURRENCY,
  Operating_1 CURRENCY,
  Operating_2 CURRENCY,
  Operating_3 CURRENCY,
  Operating_4 CURRENCY,
  Operating_5 CURRENCY,
  Operating_6 CURRENCY,
  Net_Profit_1 CURRENCY,
  Net_Profit_2 CURRENCY,
  Net_Profit_3 CURRENCY,
  Net_Profit_4 CURRENCY,
  Net_Profit_5 CURRENCY,
  Net_Profit_6 CURRENCY,
  Dep_1 CURRENCY,
  Dep_2 CURRENCY,
  Dep_3 CURRENCY,
  Dep_4 CURRENCY,
  Dep_5 CURRENCY,
  Dep_6 CURRENCY,
  Int_1 CURRENCY,
  Int_2 CURRENCY,
  Int_3 CURRENCY,
  Int_4 CURRENCY,
  Int_5 CURRENCY,
  Int_6 CURRENCY,
  LOCInt_1 CURRENCY,
  LOCInt_2 CURRENCY,
  LOCInt_3 CURRENCY,
  LOCInt_4 CURRENCY,
  LOCInt_5 CURRENCY,
  LOCInt_6 CURRENCY,
  Rent_1 CURRENCY,
  Rent_2 CURRENCY,
  Rent_3 CURRENCY,
  Rent_4 CURRENCY,
  Rent_5 CURRENCY,
  Rent_6 CURRENCY,
  Other_Desc TEXT(50),
  Funds_Avail_1 CURRENCY,
  Funds_Avail_2 CURRENCY,
  Funds_Avail_3 CURRENCY,
  Funds_Avail_4 CURRENCY,
  Funds_Avail_5 CURRENCY,
  Funds_Avail_6 CURRENCY,
  QV_DS_1 CURRENCY,
  QV_DS_2 CURRENCY,
  QV_DS_3 CURRENCY,
  QV_DS_4 CURRENCY,
  QV_DS_5 CURRENCY,
  QV_DS_6 CURRENCY,
  Other_DS_1 CURRENCY,
  Other_DS_2 CURRENCY,
  Other_DS_3 CURRENCY,
  Other_DS_4 CURRENCY,
  Other_DS_5 CURRENCY,
  Other_DS_6 CURRENCY,
  Tot_DS_1 CURRENCY,
  Tot_DS_2 CURRENCY,
  Tot_DS_3 CURRENCY,
  Tot_DS_4 CURRENCY,
  Tot_DS_5 CURRENCY,
  Tot_DS_6 CURRENCY,
  Margin_1 CURRENCY,
  Margin_2 CURRENCY,
  Margin_3 CURRENCY,
  Margin_4 CURRENCY,
  Margin_5 CURRENCY,
  Margin_6 CURRENCY,
  Coverage_1 DOUBLE,
  Coverage_2 DOUBLE,
  Coverage_3 DOUBLE,
  Coverage_4 DOUBLE,
  Coverage_5 DOUBLE,
  Coverage_6 DOUBLE,
  Gross_Profit_Ratio_1 DOUBLE,
  Gross_Profit_Ratio_2 DOUBLE,
  Gross_Profit_Ratio_3 DOUBLE,
  Gross_Profit_Ratio_4 DOUBLE,
  Gross_Profit_Ratio_5 DOUBLE,
  Gross_Profit_Ratio_6 DOUBLE,
  Net_Profit_Ratio_1 DOUBLE,
  Net_Profit_Ratio_2 DOUBLE,
  Net_Profit_Ratio_3 DOUBLE,
  Net_Profit_Ratio_4 DOUBLE,
  Net_Profit_Ratio_5 DOUBLE,
  Net_Profit_Ratio_6 DOUBLE,
  Funds_Avail_Ratio_1 DOUBLE,
  Funds_Avail_Ratio_2 DOUBLE,
  Funds_Avail_Ratio_3 DOUBLE,
  Funds_Avail_Ratio_4 DOUBLE,
  Funds_Avail_Ratio_5 DOUBLE,
  Funds_Avail_Ratio_6 DOUBLE,
  Gross_Profit_RMA DOUBLE,
  Net_Profit_RMA DOUBLE,
  Funds_Avail_Profit_RMA DOUBLE
);

-- Full texts of long form answers (the field itself then holds "ATTACHMENT").
-- A row is identified by (formID, descKey, duplicateNum = 0); description keys are unique
-- across forms in X_descLst, so descKey alone numbers the rows in project files.
CREATE TABLE X_attachments (
  descKey INTEGER ROW_KEY,
  formID SMALLINT,
  duplicateNum SMALLINT,
  memo LONGTEXT
);
