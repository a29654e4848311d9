-- Global database (global.db): data that outlive projects.
-- The saved Borrower and Lender lists repeat the working tables' columns in the same
-- order after their own key (code copies them by position: global column i+1 = working column i).

-- Saved borrowers. BORR_KEY is numbered by the program (largest key plus 1).
CREATE TABLE Borrower (
  BORR_KEY INTEGER ROW_KEY,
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

-- Saved lenders. Lend_Key is numbered by the program (largest key plus 1).
CREATE TABLE Lender (
  Lend_Key INTEGER ROW_KEY,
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

-- Previous loans of the saved lenders: own key / the saved lender / five data columns.
CREATE TABLE Lender_Prev_Loans (
  PREV_LOAN_KEY INTEGER ROW_KEY,
  Lend_Key INTEGER,
  BORR_NAME TEXT(100),
  PROGRAM_TYPE TEXT(50),
  FULL_LOAN_AMT CURRENCY,
  GUAR_LOAN_AMT CURRENCY,
  CLOSING_DATE DATETIME
);

-- Entry assist: texts typed into long fields. No key - one row per (table / field / text).
CREATE TABLE Field_Values (
  Table_Name TEXT(64),
  Field_Name TEXT(64),
  File_Name TEXT(255),
  Field_Value LONGTEXT
);

-- The agency office's defaults: one row shared by all projects.
CREATE TABLE AGCY_GLOBAL (
  AGCY_OFFICER_1 TEXT(100),
  AGCY_OFFICER_TITLE_1 TEXT(100),
  AGCY_OFFICER_2 TEXT(100),
  AGCY_OFFICER_TITLE_2 TEXT(100),
  AGCY_AREA_OF_RESPON TEXT(100),
  AGCY_ADDRESS TEXT(100),
  AGCY_CITY TEXT(100),
  AGCY_STATE TEXT(2),
  AGCY_ZIP TEXT(10),
  Default_Conditions LONGTEXT,
  CONDITION_LIST LONGTEXT
);
